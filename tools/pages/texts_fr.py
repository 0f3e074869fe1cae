"""Textes français de l'aide et des leçons (structure : make_pages.py)."""
CODE = "fr"

NOTE_NAMES = {"C": "do", "C#": "do♯", "D": "ré", "D#": "ré♯", "E": "mi", "F": "fa", "F#": "fa♯", "G": "sol",
              "G#": "sol♯", "A": "la", "A#": "si♭", "B": "si"}
LABELS = {"lazy": "le ré aigu « paresseux »", "half": "demi-trou", "cross": "doigté de fourche", "cut": "le cut",
          "tap": "le tap"}

UI = {
    "title": "Leçons",
    "intro": "Six courtes leçons pour le whistle à six trous, écrites pour Ventage. Elles fonctionnent hors ligne. "
             "Chacune montre les doigtés avec les mêmes images que la tablature : ● un trou bouché, ◐ un demi-trou, "
             "○ un trou ouvert, du trou du haut (près de la bouche) à celui du bas.",
    "lesson": "Leçon %d",
    "index": "Toutes les leçons",
    "next": "Leçon suivante",
    "help": "Aide de la tablature",
}

HELP = {
    "title": "Ventage — aide",
    "title3d": "Ventage 3D — aide",
    "intro": "Ventage montre le doigté de chaque note sur les whistles et flûtes à six trous, et la joue.",
    "intro3d": "Ventage montre le doigté de chaque note sur les whistles et flûtes à six trous, et la joue. "
               "L'édition 3D montre aussi un instrument en 3D avec des mains qui prennent chaque doigté.",
    "chart": ("Lire la tablature", """<ul>
<li>L'instrument à gauche montre ses six trous. Un <b>point plein</b> est un trou à boucher, un <b>point à moitié
plein</b> un trou à boucher à moitié, un <b>anneau vide</b> un trou laissé ouvert.</li>
<li>Le trou 1 est celui du haut, près du bec (l'index de la main du haut) ; le trou 6 est le plus bas (l'annulaire
de la main du bas). La plupart des musiciens mettent la main gauche en haut.</li>
<li>L'image à droite montre les doigts sur l'instrument.</li>
<li>En dessous : le nom de la note dans la notation choisie, et la note sur la portée. La musique pour whistle
s'écrit une octave sous le son.</li>
</ul>"""),
    "controls": ("Les commandes", """<ul>
<li><b>▲ / ▼</b> montent et descendent dans les notes. Un appui joue la nouvelle note ; en gardant le bouton
appuyé, on avance vite et sans son.</li>
<li><b>▶</b> joue la note ; un second appui l'arrête. Un appui sur la portée fait de même.</li>
<li><b>‹ ›</b> montrent les autres doigtés de la note, quand elle en a ; l'étiquette entre les deux dit quel
doigté est affiché.</li>
<li>Le nom de l'instrument en haut ouvre la liste des instruments ; le nom de la note ouvre la liste des noms de
notes.</li>
</ul>"""),
    "ornaments": ("Ornements", "<p>Le bouton <b>~</b> à côté des images liste les ornements que la note prend sur cet instrument : "
                  "cuts, taps, rolls, glissés, trilles. Touchez-en un et la tablature le joue pas à pas, les trous "
                  "suivant chaque doigt ; <b>−</b> et <b>+</b> règlent la vitesse et <b>En boucle</b> le répète. Les "
                  "leçons sur les cuts, les taps et les rolls les expliquent.</p>"),
    "turning": ("Retourner l'instrument", "<p>Touchez l'instrument ou l'image pour les retourner tous deux, tel que "
                "vous voyez le whistle en le tenant et en regardant vers le bas. Touchez encore pour les remettre "
                "à l'endroit.</p>"),
    "lists": ("Les listes", """<ul>
<li><b>Instruments</b> : tin whistles en do, si♭, ré, mi♭, fa et sol, le low whistle en ré et la flûte en bois en
ré. Tous ont les mêmes six trous, un doigté est donc le même sur chacun ; seul le son est plus aigu ou plus
grave.</li>
<li><b>Noms des notes</b> : lettres anglaises (D5, C♯5), allemandes (D, Cis, H), solfège (ré, do♯), notation ABC
et notation chiffrée (jianpu).</li>
<li>Touchez une ligne pour la choisir. Choisir une ligne ferme la liste, son ✕ aussi.</li>
</ul>"""),
    "piano": ("Le piano", "<p><b>Piano</b> affiche sous la tablature un clavier des notes de l'instrument. Appuyez "
              "sur une touche pour voir son doigté et l'entendre ; le son s'arrête quand vous levez le doigt. "
              "Faites glisser le clavier de côté pour atteindre d'autres touches, et agrandissez ou réduisez les "
              "touches avec <b>+</b> et <b>−</b>. Touchez <b>Piano</b> à nouveau pour le cacher.</p>"),
    "halfholes": ("Les demi-trous", "<p>Un point à moitié plein veut dire : ne boucher que la moitié basse du trou. "
                  "Roulez ou glissez le doigt vers le haut jusqu'à ce qu'environ la moitié du trou soit ouverte. "
                  "Les demi-trous donnent les notes entre celles de la gamme, comme fa naturel ou sol♯ sur le "
                  "whistle en ré. Écoutez et bougez le doigt jusqu'à ce que la note soit juste.</p>"),
    "octaves": ("Les octaves", "<p>La deuxième octave utilise les mêmes doigtés que la première : soufflez un peu "
                "plus vite et plus fort, et la note saute d'une octave. La tablature montre chaque octave comme une "
                "note à part, avec le numéro de l'octave dans le nom (D5, D6). Le ré aigu se joue d'habitude avec le "
                "trou du haut ouvert ; beaucoup le jouent aussi tous trous bouchés, « le ré paresseux », montré "
                "comme l'autre doigté.</p>"),
    "variants": ("Les autres doigtés", "<p>Certaines notes ont plus d'un doigté : un doigté de fourche au lieu d'un "
                 "demi-trou, un doigté plus facile dans un passage rapide, ou un doigté un peu plus haut ou plus bas. "
                 "Alors <b>‹ ›</b> apparaissent à côté du numéro du doigté. Le do naturel, par exemple, se joue avec "
                 "les trous 2 et 3 bouchés, ou avec le trou du haut à moitié bouché.</p>"),
    "lessons": ("Les leçons", "<p><b>Leçons</b> ouvre six leçons écrites pour cette application, avec les mêmes "
                "images. Le bouton orange à côté du nom de l'instrument les liste aussi, et le bandeau en bas de "
                "l'écran en ouvre une. Toutes fonctionnent hors ligne.</p>"),
    "hands": ("Les mains", "<p>L'instrument en 3D se tient au milieu de l'écran, et deux mains prennent le doigté de "
              "chaque note que vous choisissez. Le bouton <b>3D</b> cache les mains, pour ne voir que les trous ; "
              "touchez-le encore pour les faire revenir. Les trous de l'instrument 3D montrent les trous bouchés, à "
              "moitié bouchés et ouverts comme la tablature 2D.</p>"),
    "stations": ("Les positions de la caméra", """<p>Le bouton rond au chiffre romain amène la caméra à la position
suivante ; le chiffre dit où vous êtes :</p>
<ul>
<li><b>I</b> de face, comme les images ; <b>II</b> votre propre vue, par-dessus le bec ;</li>
<li><b>III</b> la main du haut ; <b>IV</b> la main du bas ; <b>V</b> de côté ;</li>
<li><b>VI</b> d'en haut ; <b>VII</b> de dos, là où sont les pouces ;</li>
<li><b>Vue libre</b> : déplacez la vue vous-même. Glissez un doigt pour la déplacer ; avec deux doigts, pincez
pour zoomer et tournez-les pour la faire tourner.</li>
</ul>"""),
}

LESSONS = {
    1: {"title": "Tenir le whistle et les premières notes",
        "intro": "Dans cette leçon, vous tenez le whistle, obtenez un son clair et jouez vos trois premières notes.",
        "parts": [
            ("Tenir le whistle", "Tenez le whistle devant vous, pointé vers le bas et un peu en avant. La main "
             "gauche est en haut : son index, son majeur et son annulaire bouchent les trous 1, 2 et 3. L'index, le "
             "majeur et l'annulaire de la main droite bouchent les trous 4, 5 et 6. Bouchez les trous avec la "
             "pulpe des doigts, pas le bout, et gardez les doigts plats et détendus. Les pouces, derrière le "
             "whistle, le tiennent."),
            ("Les trois premières notes", "Placez le bec entre les lèvres, pas entre les dents, et soufflez "
             "doucement, comme pour dire « tu » à voix basse. Bouchez seulement le trou 1 : c'est si. Ajoutez le "
             "trou 2 : la. Ajoutez le trou 3 : sol. Si la note siffle, soufflez plus doucement ; si elle sonne "
             "voilée, vérifiez que chaque doigt bouche bien son trou."),
            ("Un premier air", "Jouez si, la et sol au rythme de cette vieille comptine. Le petit 2 veut dire : "
             "tenir la note deux fois plus longtemps. Commencez chaque note avec la langue (« tu »), pas avec un "
             "coup de souffle."),
            ("S'exercer avec la tablature", "Choisissez le tin whistle en ré et allez à si, la et sol avec ▲ et ▼. "
             "Comparez vos doigts avec l'image et appuyez sur ▶ pour entendre comment chaque note doit sonner."),
        ]},
    2: {"title": "Le souffle et la deuxième octave",
        "intro": "Les mêmes doigts donnent deux notes à une octave l'une de l'autre. Votre souffle décide laquelle "
                 "vous entendez.",
        "parts": [
            ("Un souffle régulier", "Respirez calmement, par le ventre, et laissez sortir l'air en un filet lent et "
             "régulier. Un whistle demande très peu d'air dans la première octave. Jouez un sol long et gardez-le "
             "égal, sans enfler ni faiblir, aussi longtemps que c'est confortable."),
            ("Une octave plus haut", "Faites le doigté de mi et soufflez un peu plus vite et plus ferme : la note "
             "saute au mi aigu. Ne soufflez pas beaucoup plus fort, seulement plus vite, comme pour pousser de côté "
             "la flamme d'une bougie. Passez du mi grave au mi aigu avec les mêmes doigts."),
            ("Le ré aigu", "Le ré aigu se joue d'habitude avec le trou 1 ouvert et les autres bouchés. Beaucoup le "
             "jouent aussi tous trous bouchés, comme le ré grave mais soufflé plus fort : le ré « paresseux ». La "
             "tablature montre les deux comme doigtés du ré aigu."),
            ("S'exercer avec la tablature", "Avancez dans les notes avec ▲ : après do♯, la tablature passe à la "
             "deuxième octave avec les mêmes images. Le nom de la note montre le numéro de l'octave, et la note "
             "monte sur la portée."),
        ]},
    3: {"title": "La gamme de ré majeur et un premier air",
        "intro": "Levez un doigt après l'autre en partant du bas et vous jouez la gamme de ré majeur, la gamme du "
                 "whistle en ré.",
        "parts": [
            ("En partant du bas", "Bouchez les six trous : c'est le ré grave. Il demande le souffle le plus doux et "
             "tous les doigts bien posés ; s'il siffle, vérifiez d'abord le trou 6."),
            ("La gamme", "Levez un doigt après l'autre en partant du bas : ré, mi, fa♯, sol, la, si, puis tous les "
             "doigts levés pour do♯, et le ré aigu avec le trou 1 ouvert. Jouez la gamme lentement en montant et "
             "en descendant, chaque note aussi longue que les autres."),
            ("Un premier air", "L'Hymne à la joie de Beethoven n'utilise que les premières notes de la gamme. Les "
             "petits chiffres veulent dire : tenir la note autant de temps."),
            ("S'exercer avec la tablature", "Parcourez la gamme avec ▲ et écoutez chaque note avec ▶. Puis appuyez "
             "sur <b>Piano</b> : les notes de la gamme sont les touches blanches à partir de ré, et un appui "
             "montre le doigté."),
        ]},
    4: {"title": "Demi-trous et doigtés de fourche",
        "intro": "Les notes entre celles de la gamme s'obtiennent en bouchant un trou à moitié, ou par un doigté "
                 "de fourche.",
        "parts": [
            ("Le demi-trou", "Pour boucher un trou à moitié, roulez ou glissez le doigt vers le haut jusqu'à ce que "
             "la moitié basse du trou soit ouverte. Bougez lentement et écoutez : la note monte à mesure que le "
             "trou s'ouvre. Sur le whistle en ré, le fa naturel est le mi avec le trou 5 à moitié bouché, et le "
             "ré♯ est le ré grave avec le trou 6 à moitié bouché."),
            ("Sol dièse de deux façons", "Le sol♯ est le sol avec le trou 3 à moitié bouché. On peut aussi le jouer "
             "en doigté de fourche : trous 1, 2, 4 et 5 bouchés, trou 3 ouvert. Un doigté de fourche bouche des "
             "trous sous un trou ouvert, ce qui baisse un peu la note. Il est plus rapide dans la musique vive, "
             "mais ne convient pas à tous les whistles."),
            ("Do naturel et si bémol", "Le do naturel se joue avec les trous 2 et 3 bouchés, ou avec le trou 1 à "
             "moitié bouché. Le si♭ est le la avec le trou 2 à moitié bouché, ou le doigté de fourche avec le trou "
             "2 ouvert et les trous 1, 3, 4, 5 et 6 bouchés, un peu trop haut."),
            ("S'exercer avec la tablature", "Quand une note a plus d'un doigté, ‹ › apparaissent à côté du numéro "
             "du doigté. Parcourez-les et essayez chacun ; gardez celui qui sonne juste sur votre whistle."),
        ]},
    5: {"title": "Les cuts et les taps",
        "intro": "La musique irlandaise s'orne de notes très brèves faites avec les doigts, jamais avec la langue. "
                 "Les deux ornements de base sont le cut et le tap.",
        "parts": [
            ("Le cut", "Un cut est une note d'ornement au-dessus de la note : levez un doigt un instant et reposez-le "
             "aussitôt, sans couper le souffle. La note garde sa durée ; le cut lui donne seulement une attaque "
             "nette. La plupart des professeurs font le cut de ré, mi, fa♯ et sol avec le trou 3 (l'annulaire de "
             "la main du haut) et celui de la et si avec le trou 1 (l'index de la main du haut)."),
            ("Ce que font les doigts", "Un cut sur sol lève le doigt du trou 3 : un instant, vous faites le doigté de "
             "la. Un cut sur mi lève aussi le doigt du trou 3. Levez le doigt aussi peu et aussi brièvement que "
             "possible : on doit entendre un déclic dans la note plutôt qu'une nouvelle note. Le do naturel ne peut "
             "pas recevoir de cut ainsi, le do♯ à peine."),
            ("Le tap", "Un tap (ou frappé) est une note d'ornement sous la note : frappez un instant un trou ouvert "
             "sous la note. Mi avec le trou 6, fa♯ avec le trou 5, sol avec le trou 4, la avec le trou 3 et si avec "
             "le trou 2. Le ré grave ne peut pas être frappé, aucun trou n'est ouvert sous lui. Frappez vite, "
             "d'un peu au-dessus du trou, et rebondissez."),
            ("Comment ils sonnent", "Un tap sur la bouche brièvement le trou 3 : on entend un éclat de sol ; un tap "
             "sur sol bouche brièvement le trou 4, un éclat de fa♯. Gardez le souffle régulier pendant les deux "
             "ornements."),
            ("Exercice", "Jouez cette phrase lentement et faites un cut sur chaque note répétée : le deuxième sol, "
             "le deuxième la. Puis rejouez-la en frappant les notes répétées à la place."),
        ]},
    6: {"title": "Les rolls et un reel",
        "intro": "Un roll réunit le cut et le tap en un seul ornement, le son des reels et des jigs irlandais.",
        "parts": [
            ("Le roll long", "Un roll long remplit une noire pointée de trois croches égales de la même hauteur, "
             "liées dans un seul souffle : la note, la note à nouveau attaquée par un cut, et la note à nouveau "
             "attaquée par un tap."),
            ("Un roll sur sol", "Sur sol : jouez sol, faites un cut avec le trou 3 (un éclat de la), sol à nouveau, "
             "un tap avec le trou 4 (un éclat de fa♯), et sol encore. Commencez lentement, les trois parties "
             "égales, et n'accélérez que lorsqu'elles restent égales."),
            ("Le roll court et le crann", "Un roll court remplit une noire de deux croches : la première attaquée "
             "par un cut, la seconde par un tap. Sur le ré grave (et le mi), aucun roll n'est possible ; les "
             "sonneurs de cornemuse y font un crann : la note longue coupée en trois ou quatre par deux ou trois "
             "cuts, chacun d'un doigt différent."),
            ("Un roll sur la", "Sur la, faites le cut avec le trou 1 et le tap avec le trou 3. Travaillez les rolls "
             "sur sol et sur la tour à tour jusqu'à ce que vos doigts les trouvent sans y penser."),
            ("Un reel d'exercice", "Ce court reel a été écrit pour cette leçon. Le ~ marque un roll long sur trois croches (le petit 3), le petit "
             "2 une note tenue deux croches. Jouez-le d'abord lentement, avec une pulsation régulière."),
        ]},
}
