"""Deutsche Texte der Hilfe und der Lektionen (Aufbau: make_pages.py)."""
CODE = "de"

NOTE_NAMES = {"C": "C", "C#": "Cis", "D": "D", "D#": "Dis", "E": "E", "F": "F", "F#": "Fis", "G": "G", "G#": "Gis",
              "A": "A", "A#": "B", "B": "H"}
LABELS = {"lazy": "das „faule“ hohe D", "half": "halbes Loch", "cross": "Gabelgriff", "cut": "der Cut", "tap": "der Tap"}

UI = {
    "title": "Lektionen",
    "intro": "Sechs kurze Lektionen für die Whistle mit sechs Löchern, geschrieben für Ventage. Sie funktionieren "
             "offline. Jede zeigt die Griffe mit denselben Bildern wie die Grifftabelle: ● ein geschlossenes Loch, "
             "◐ ein halbes Loch, ○ ein offenes Loch, vom obersten Loch (am Mund) bis zum untersten.",
    "lesson": "Lektion %d",
    "index": "Alle Lektionen",
    "next": "Nächste Lektion",
    "help": "Hilfe zur Grifftabelle",
}

HELP = {
    "title": "Ventage — Hilfe",
    "title3d": "Ventage 3D — Hilfe",
    "intro": "Ventage zeigt, wie man jeden Ton auf Whistles und Flöten mit sechs Löchern greift, und spielt ihn vor.",
    "intro3d": "Ventage zeigt, wie man jeden Ton auf Whistles und Flöten mit sechs Löchern greift, und spielt ihn "
               "vor. Die 3D-Ausgabe zeigt außerdem ein 3D-Instrument mit Händen, die jeden Griff nehmen.",
    "chart": ("Die Grifftabelle lesen", """<ul>
<li>Das Instrument links zeigt seine sechs Löcher. Ein <b>gefüllter Punkt</b> ist ein Loch, das Sie schließen, ein
<b>halb gefüllter Punkt</b> ein Loch, das Sie halb schließen, ein <b>leerer Ring</b> ein Loch, das offen bleibt.</li>
<li>Loch 1 ist das oberste, am Mundstück (Zeigefinger der oberen Hand); Loch 6 das unterste (Ringfinger der unteren
Hand). Die meisten spielen mit der linken Hand oben.</li>
<li>Das Bild rechts zeigt die Finger auf dem Instrument.</li>
<li>Darunter: der Name des Tons in der gewählten Benennung und die Note im Notensystem. Whistle-Noten werden eine
Oktave tiefer notiert, als sie klingen.</li>
</ul>"""),
    "controls": ("Die Bedienung", """<ul>
<li><b>▲ / ▼</b> gehen die Töne auf und ab. Ein Tippen spielt den neuen Ton; wer die Taste hält, geht schnell und
ohne Klang weiter.</li>
<li><b>▶</b> spielt den Ton; ein zweites Tippen hält ihn an. Ein Tippen auf die Noten tut dasselbe.</li>
<li><b>‹ ›</b> zeigen die anderen Griffe des Tons, wenn er welche hat; die Beschriftung dazwischen sagt, welcher
Griff zu sehen ist.</li>
<li>Der Name des Instruments oben öffnet die Liste der Instrumente; der Name des Tons die Liste der
Notennamen.</li>
</ul>"""),
    "ornaments": ("Verzierungen", "<p>Die Taste <b>~</b> neben den Bildern listet die Verzierungen, die der aktuelle Ton auf diesem "
                  "Instrument hat: Cuts, Taps, Rolls, Slides, Triller. Tippen Sie auf eine, und die Tabelle spielt sie "
                  "Schritt für Schritt vor, die Löcher folgen jedem Finger; <b>−</b> und <b>+</b> stellen das Tempo "
                  "ein, <b>Wiederholen</b> spielt sie immer wieder. Die Lektionen über Cuts, Taps und Rolls erklären "
                  "sie.</p>"),
    "turning": ("Das Instrument umdrehen", "<p>Tippen Sie auf das Instrument oder das Bild, um beide auf den Kopf zu "
                "stellen – so sieht die Whistle aus, wenn Sie sie halten und von oben darauf schauen. Ein zweites "
                "Tippen dreht sie zurück.</p>"),
    "lists": ("Die Listen", """<ul>
<li><b>Instrumente</b>: Tin Whistles in C, B, D, Es, F und G, die Low Whistle in D und die Holzflöte in D. Alle
haben dieselben sechs Löcher, ein Griff ist also auf jeder gleich; nur der Klang ist höher oder tiefer.</li>
<li><b>Notennamen</b>: englische Buchstaben (D5, C♯5), deutsche (D, Cis, H), Solmisation (Re, Do♯), ABC-Notation
und Ziffernnotation (Jianpu).</li>
<li>Tippen Sie auf eine Zeile, um sie zu wählen. Die Wahl einer Zeile schließt die Liste, ebenso ihr ✕.</li>
</ul>"""),
    "piano": ("Das Klavier", "<p><b>Klavier</b> zeigt unter der Grifftabelle eine Tastatur mit den Tönen des "
              "Instruments. Drücken Sie eine Taste, um ihren Griff zu sehen und sie zu hören; der Klang endet, wenn "
              "Sie den Finger heben. Schieben Sie die Tastatur zur Seite, um weitere Tasten zu erreichen, und machen "
              "Sie die Tasten mit <b>+</b> und <b>−</b> größer oder kleiner. Ein zweites Tippen auf <b>Klavier</b> "
              "blendet sie aus.</p>"),
    "halfholes": ("Halbe Löcher", "<p>Ein halb gefüllter Punkt bedeutet: nur die untere Hälfte des Lochs bedecken. "
                  "Rollen oder schieben Sie den Finger nach oben, bis etwa die Hälfte offen ist. Halbe Löcher geben "
                  "die Töne zwischen den Tönen der Tonleiter, etwa F oder Gis auf der D-Whistle. Hören Sie hin und "
                  "bewegen Sie den Finger, bis der Ton sauber klingt.</p>"),
    "octaves": ("Oktaven", "<p>Die zweite Oktave hat dieselben Griffe wie die erste: etwas schneller und fester "
                "blasen, und der Ton springt eine Oktave höher. Die Tabelle zeigt jede Oktave als eigenen Ton, mit "
                "der Nummer der Oktave im Namen (D5, D6). Das hohe D wird meist mit offenem oberstem Loch gespielt; "
                "viele greifen es auch mit allen Löchern geschlossen, „das faule D“, das als anderer Griff gezeigt "
                "wird.</p>"),
    "variants": ("Andere Griffe", "<p>Manche Töne haben mehr als einen Griff: einen Gabelgriff statt eines halben "
                 "Lochs, einen Griff, der in schnellen Passagen leichter ist, oder einen, der etwas höher oder "
                 "tiefer klingt. Dann erscheinen <b>‹ ›</b> neben der Nummer des Griffs. C zum Beispiel wird mit "
                 "geschlossenen Löchern 2 und 3 gespielt oder mit halb geschlossenem oberstem Loch.</p>"),
    "lessons": ("Lektionen", "<p><b>Lektionen</b> öffnet sechs Lektionen, die für diese App geschrieben sind, mit "
                "denselben Bildern. Die orange Taste neben dem Namen des Instruments listet sie ebenfalls auf, und "
                "das Band am unteren Bildschirmrand öffnet eine davon. Alle funktionieren offline.</p>"),
    "hands": ("Die Hände", "<p>Das 3D-Instrument steht in der Mitte des Bildschirms, und zwei Hände nehmen den Griff "
              "jedes Tons, den Sie wählen. Die Taste <b>3D</b> blendet die Hände aus, sodass Sie nur die Löcher "
              "sehen; ein zweites Tippen holt sie zurück. Die Löcher des 3D-Instruments zeigen geschlossene, halb "
              "geschlossene und offene Löcher wie die 2D-Tabelle.</p>"),
    "stations": ("Die Kamerapositionen", """<p>Die runde Taste mit der römischen Ziffer bringt die Kamera zur nächsten
Position; die Ziffer sagt, wo Sie sind:</p>
<ul>
<li><b>I</b> von vorn, wie die Bilder es zeigen; <b>II</b> Ihr eigener Blick, über das Mundstück;</li>
<li><b>III</b> die obere Hand; <b>IV</b> die untere Hand; <b>V</b> von der Seite;</li>
<li><b>VI</b> von oben; <b>VII</b> von hinten, wo die Daumen sind;</li>
<li><b>Freie Ansicht</b>: bewegen Sie die Ansicht selbst. Mit einem Finger ziehen verschiebt sie; mit zwei
Fingern zoomen Sie durch Auseinanderziehen und drehen sie durch Drehen.</li>
</ul>"""),
}

LESSONS = {
    1: {"title": "Die Whistle halten und die ersten Töne",
        "intro": "In dieser Lektion halten Sie die Whistle, spielen einen klaren Ton und Ihre ersten drei Töne.",
        "parts": [
            ("Die Whistle halten", "Halten Sie die Whistle vor sich, nach unten und etwas vom Körper weg. Die linke "
             "Hand liegt oben: Zeige-, Mittel- und Ringfinger bedecken die Löcher 1, 2 und 3. Zeige-, Mittel- und "
             "Ringfinger der rechten Hand bedecken die Löcher 4, 5 und 6. Bedecken Sie die Löcher mit den weichen "
             "Fingerkuppen, nicht mit den Spitzen, und halten Sie die Finger flach und locker. Die Daumen liegen "
             "hinter der Whistle und halten sie."),
            ("Die ersten drei Töne", "Nehmen Sie das Mundstück zwischen die Lippen, nicht zwischen die Zähne, und "
             "blasen Sie sanft, als sagten Sie leise „tü“. Schließen Sie nur Loch 1: das ist H. Dazu Loch 2: A. "
             "Dazu Loch 3: G. Quietscht der Ton, blasen Sie sanfter; klingt er hauchig, prüfen Sie, ob jeder "
             "Finger sein Loch ganz bedeckt."),
            ("Ein erstes Stück", "Spielen Sie H, A und G im Rhythmus dieses alten Liedes. Die kleine 2 bedeutet: "
             "den Ton doppelt so lang halten. Beginnen Sie jeden Ton mit der Zunge („tü“), nicht mit einem "
             "Luftstoß."),
            ("Üben mit der Tabelle", "Wählen Sie die Tin Whistle in D und gehen Sie mit ▲ und ▼ zu H, A und G. "
             "Vergleichen Sie Ihre Finger mit dem Bild und drücken Sie ▶, um zu hören, wie jeder Ton klingen "
             "soll."),
        ]},
    2: {"title": "Atem und die zweite Oktave",
        "intro": "Dieselben Finger geben zwei Töne im Abstand einer Oktave. Wie Sie blasen, entscheidet, welchen "
                 "Sie hören.",
        "parts": [
            ("Ruhiger Atem", "Atmen Sie ruhig tief in den Bauch und lassen Sie die Luft in einem langsamen, "
             "gleichmäßigen Strom hinaus. Eine Whistle braucht in der ersten Oktave sehr wenig Luft. Spielen Sie "
             "ein langes G und halten Sie es gleich, ohne An- oder Abschwellen, so lange es bequem ist."),
            ("Eine Oktave höher", "Greifen Sie E und blasen Sie etwas schneller und fester: der Ton springt zum "
             "hohen E. Nicht viel stärker blasen, nur schneller, als wollten Sie eine Kerzenflamme zur Seite "
             "blasen. Wechseln Sie mit denselben Fingern zwischen tiefem und hohem E."),
            ("Das hohe D", "Das hohe D wird meist mit offenem Loch 1 und den übrigen geschlossen gespielt. Viele "
             "greifen es auch mit allen Löchern geschlossen, wie das tiefe D, nur stärker geblasen: das „faule“ "
             "D. Die Tabelle zeigt beide als Griffe des hohen D."),
            ("Üben mit der Tabelle", "Gehen Sie mit ▲ durch die Töne: nach Cis geht die Tabelle mit denselben "
             "Bildern in die zweite Oktave. Der Name des Tons zeigt die Nummer der Oktave, und die Note steht "
             "höher im Notensystem."),
        ]},
    3: {"title": "Die D-Dur-Tonleiter und ein erstes Stück",
        "intro": "Heben Sie von unten einen Finger nach dem anderen, und Sie spielen die D-Dur-Tonleiter, die "
                 "Heimat der D-Whistle.",
        "parts": [
            ("Von unten", "Schließen Sie alle sechs Löcher: das ist das tiefe D. Es braucht den sanftesten Atem "
             "und alle Finger dicht; quietscht es, prüfen Sie zuerst Loch 6."),
            ("Die Tonleiter", "Heben Sie von unten einen Finger nach dem anderen: D, E, Fis, G, A, H, dann alle "
             "Finger ab für Cis, und das hohe D mit offenem Loch 1. Spielen Sie die Tonleiter langsam auf und ab, "
             "jeden Ton so lang wie die anderen."),
            ("Ein erstes Stück", "Beethovens Ode an die Freude braucht nur die ersten Töne der Tonleiter. Die "
             "kleinen Zahlen bedeuten: den Ton so viele Schläge halten."),
            ("Üben mit der Tabelle", "Gehen Sie mit ▲ durch die Tonleiter und hören Sie jeden Ton mit ▶. Drücken "
             "Sie dann <b>Klavier</b>: die Töne der Tonleiter sind die weißen Tasten ab D, und ein Tippen zeigt "
             "den Griff."),
        ]},
    4: {"title": "Halbe Löcher und Gabelgriffe",
        "intro": "Die Töne zwischen den Tönen der Tonleiter entstehen durch ein halb geschlossenes Loch oder einen "
                 "Gabelgriff.",
        "parts": [
            ("Halbe Löcher", "Um ein Loch halb zu schließen, rollen oder schieben Sie den Finger nach oben, bis die "
             "untere Hälfte des Lochs offen ist. Bewegen Sie ihn langsam und hören Sie hin: der Ton steigt, wenn "
             "sich das Loch öffnet. Auf der D-Whistle ist F das E mit halb geschlossenem Loch 5, und Dis das tiefe "
             "D mit halb geschlossenem Loch 6."),
            ("Gis auf zwei Arten", "Gis ist G mit halb geschlossenem Loch 3. Es geht auch als Gabelgriff: Löcher 1, "
             "2, 4 und 5 geschlossen, Loch 3 offen. Ein Gabelgriff schließt Löcher unter einem offenen und macht "
             "den Ton etwas tiefer. In schneller Musik ist er schneller, passt aber nicht zu jeder Whistle."),
            ("C und B", "C wird mit geschlossenen Löchern 2 und 3 gespielt oder mit halb geschlossenem Loch 1. B "
             "ist A mit halb geschlossenem Loch 2, oder der Gabelgriff mit offenem Loch 2 und geschlossenen Löchern "
             "1, 3, 4, 5 und 6, der etwas zu hoch klingt."),
            ("Üben mit der Tabelle", "Hat ein Ton mehr als einen Griff, erscheinen ‹ › neben der Nummer des "
             "Griffs. Gehen Sie sie durch und probieren Sie jeden; wählen Sie den, der auf Ihrer Whistle sauber "
             "klingt."),
        ]},
    5: {"title": "Cuts und Taps",
        "intro": "Irische Musik wird mit sehr kurzen Vorschlägen verziert, die die Finger machen, nie die Zunge. "
                 "Die beiden grundlegenden sind der Cut und der Tap.",
        "parts": [
            ("Der Cut", "Ein Cut ist ein Vorschlag über dem Ton: einen Finger für einen Augenblick heben und sofort "
             "zurücklegen, ohne die Luft zu unterbrechen. Der Ton behält seine Länge; der Cut gibt ihm nur einen "
             "klaren Anfang. Die meisten Lehrer cutten D, E, Fis und G mit Loch 3 (Ringfinger der oberen Hand) und "
             "A und H mit Loch 1 (Zeigefinger der oberen Hand)."),
            ("Was die Finger tun", "Ein Cut auf G hebt den Finger von Loch 3, einen Augenblick lang greifen Sie also "
             "A. Auch ein Cut auf E hebt den Finger von Loch 3. Heben Sie den Finger so wenig und so kurz wie "
             "möglich: Sie sollen ein Klicken im Ton hören, keinen neuen Ton. C lässt sich so nicht cutten, Cis "
             "kaum."),
            ("Der Tap", "Ein Tap (oder Schlag) ist ein Vorschlag unter dem Ton: ein offenes Loch unter dem Ton für "
             "einen Augenblick anschlagen. E mit Loch 6, Fis mit Loch 5, G mit Loch 4, A mit Loch 3 und H mit "
             "Loch 2. Das tiefe D lässt sich nicht tappen, unter ihm ist kein Loch offen. Schlagen Sie schnell "
             "von etwas oberhalb des Lochs und federn Sie wieder ab."),
            ("Wie sie klingen", "Ein Tap auf A schließt kurz Loch 3, Sie hören einen Hauch G; ein Tap auf G "
             "schließt kurz Loch 4, einen Hauch Fis. Halten Sie die Luft bei beiden Verzierungen gleichmäßig."),
            ("Übung", "Spielen Sie diese Zeile langsam und cutten Sie jeden wiederholten Ton: das zweite G, das "
             "zweite A. Spielen Sie sie dann noch einmal und tappen Sie die wiederholten Töne stattdessen."),
        ]},
    6: {"title": "Rolls und ein Reel",
        "intro": "Ein Roll verbindet Cut und Tap zu einer Verzierung – der Klang irischer Reels und Jigs.",
        "parts": [
            ("Der lange Roll", "Ein langer Roll füllt eine punktierte Viertel mit drei gleichen Achteln derselben "
             "Tonhöhe, gebunden in einem Atem: der Ton, der Ton noch einmal mit einem Cut begonnen und der Ton "
             "noch einmal mit einem Tap begonnen."),
            ("Ein Roll auf G", "Auf G: G spielen, mit Loch 3 cutten (ein Hauch A), wieder G, mit Loch 4 tappen (ein "
             "Hauch Fis) und wieder G. Beginnen Sie langsam, mit drei gleichen Teilen, und werden Sie erst "
             "schneller, wenn sie gleich bleiben."),
            ("Der kurze Roll und der Crann", "Ein kurzer Roll füllt eine Viertel mit zwei Achteln: die erste mit "
             "einem Cut begonnen, die zweite mit einem Tap. Auf dem tiefen D (und E) ist kein Roll möglich, dort "
             "spielen Dudelsackspieler einen Crann: der lange Ton durch zwei oder drei Cuts mit je einem anderen "
             "Finger in drei oder vier geteilt."),
            ("Ein Roll auf A", "Auf A mit Loch 1 cutten und mit Loch 3 tappen. Üben Sie Rolls auf G und A im "
             "Wechsel, bis Ihre Finger sie ohne Nachdenken finden."),
            ("Ein Übungs-Reel", "Dieses kurze Reel wurde für diese Lektion geschrieben. Das ~ über drei Achteln (die kleine 3) bezeichnet einen "
             "langen Roll, die kleine 2 einen Ton von zwei Achteln. Spielen Sie es zuerst langsam, mit ruhigem "
             "Schlag."),
        ]},
}
