"""Textos en español de la ayuda y las lecciones (estructura: make_pages.py)."""
CODE = "es"

NOTE_NAMES = {"C": "do", "C#": "do♯", "D": "re", "D#": "re♯", "E": "mi", "F": "fa", "F#": "fa♯", "G": "sol",
              "G#": "sol♯", "A": "la", "A#": "si♭", "B": "si"}
LABELS = {"lazy": "el re agudo «perezoso»", "half": "medio agujero", "cross": "digitación de horquilla",
          "cut": "el cut", "tap": "el tap"}

UI = {
    "title": "Lecciones",
    "intro": "Seis lecciones breves para el whistle de seis agujeros, escritas para Ventage. Funcionan sin conexión. "
             "Cada una muestra las digitaciones con las mismas imágenes que la tabla: ● un agujero tapado, ◐ un "
             "medio agujero, ○ un agujero abierto, desde el agujero de arriba (junto a la boca) hasta el de abajo.",
    "lesson": "Lección %d",
    "index": "Todas las lecciones",
    "next": "Lección siguiente",
    "help": "Ayuda de la tabla",
}

HELP = {
    "title": "Ventage — ayuda",
    "title3d": "Ventage 3D — ayuda",
    "intro": "Ventage muestra cómo digitar cada nota en whistles y flautas de seis agujeros, y la toca.",
    "intro3d": "Ventage muestra cómo digitar cada nota en whistles y flautas de seis agujeros, y la toca. La "
               "edición 3D muestra además un instrumento en 3D con manos que toman cada digitación.",
    "chart": ("Leer la tabla", """<ul>
<li>El instrumento de la izquierda muestra sus seis agujeros. Un <b>punto lleno</b> es un agujero que se tapa, un
<b>punto medio lleno</b> uno que se tapa a medias, un <b>anillo vacío</b> uno que queda abierto.</li>
<li>El agujero 1 es el de arriba, junto a la boquilla (el índice de la mano de arriba); el agujero 6 es el más bajo
(el anular de la mano de abajo). Casi todos tocan con la mano izquierda arriba.</li>
<li>La imagen de la derecha muestra los dedos sobre el instrumento.</li>
<li>Debajo: el nombre de la nota en la notación elegida y la nota en el pentagrama. La música para whistle se
escribe una octava por debajo del sonido.</li>
</ul>"""),
    "controls": ("Los controles", """<ul>
<li><b>▲ / ▼</b> suben y bajan por las notas. Un toque suena la nota nueva; si se mantiene pulsado el botón,
avanza deprisa y sin sonido.</li>
<li><b>▶</b> toca la nota; otro toque la detiene. Un toque en el pentagrama hace lo mismo.</li>
<li><b>‹ ›</b> muestran las otras digitaciones de la nota, si las tiene; la etiqueta entre ellos dice cuál se
ve.</li>
<li>El nombre del instrumento arriba abre la lista de instrumentos; el nombre de la nota abre la lista de nombres
de notas.</li>
</ul>"""),
    "ornaments": ("Adornos", "<p>El botón <b>~</b> junto a las imágenes lista los adornos que admite la nota en este instrumento: "
                  "cuts, taps, rolls, deslizados, trinos. Toque uno y la tabla lo toca paso a paso, con los agujeros "
                  "siguiendo cada dedo; <b>−</b> y <b>+</b> ajustan la velocidad y <b>Repetir</b> lo repite. Las "
                  "lecciones sobre cuts, taps y rolls los explican.</p>"),
    "turning": ("Girar el instrumento", "<p>Toque el instrumento o la imagen para girar ambos boca abajo, tal como ve "
                "el whistle al sostenerlo y mirarlo desde arriba. Otro toque los devuelve.</p>"),
    "lists": ("Las listas", """<ul>
<li><b>Instrumentos</b>: tin whistles en do, si♭, re, mi♭, fa y sol, el low whistle en re y la flauta de madera en
re. Todos tienen los mismos seis agujeros, así que una digitación es igual en cada uno; solo el sonido es más agudo
o más grave.</li>
<li><b>Nombres de notas</b>: letras inglesas (D5, C♯5), alemanas (D, Cis, H), solfeo (re, do♯), notación ABC y
notación numérica (jianpu).</li>
<li>Toque una fila para elegirla. Al elegir una fila la lista se cierra, y también con su ✕.</li>
</ul>"""),
    "piano": ("El piano", "<p><b>Piano</b> muestra bajo la tabla un teclado con las notas del instrumento. Pulse una "
              "tecla para ver su digitación y oírla; el sonido se detiene al levantar el dedo. Deslice el teclado "
              "hacia un lado para llegar a más teclas, y agrande o reduzca las teclas con <b>+</b> y <b>−</b>. "
              "Toque <b>Piano</b> otra vez para ocultarlo.</p>"),
    "halfholes": ("Medios agujeros", "<p>Un punto medio lleno significa: tapar solo la mitad inferior del agujero. "
                  "Ruede o deslice el dedo hacia arriba hasta que quede abierta más o menos la mitad. Los medios "
                  "agujeros dan las notas entre las de la escala, como fa natural o sol♯ en el whistle en re. "
                  "Escuche y mueva el dedo hasta que la nota quede afinada.</p>"),
    "octaves": ("Las octavas", "<p>La segunda octava usa las mismas digitaciones que la primera: sople un poco más "
                "rápido y firme, y la nota salta una octava. La tabla muestra cada octava como una nota propia, con "
                "el número de la octava en el nombre (D5, D6). El re agudo suele tocarse con el agujero de arriba "
                "abierto; muchos lo tocan también con todos tapados, «el re perezoso», que aparece como la otra "
                "digitación.</p>"),
    "variants": ("Otras digitaciones", "<p>Algunas notas tienen más de una digitación: una de horquilla en lugar de "
                 "un medio agujero, una más fácil en un pasaje rápido, o una un poco más alta o más baja. Entonces "
                 "aparecen <b>‹ ›</b> junto al número de la digitación. El do natural, por ejemplo, se toca con los "
                 "agujeros 2 y 3 tapados, o con el agujero de arriba tapado a medias.</p>"),
    "lessons": ("Lecciones", "<p><b>Lecciones</b> abre seis lecciones escritas para esta aplicación, con las mismas "
                "imágenes. El botón naranja junto al nombre del instrumento también las lista, y la franja de la "
                "parte inferior de la pantalla abre una de ellas. Todas funcionan sin conexión.</p>"),
    "hands": ("Las manos", "<p>El instrumento en 3D está en el centro de la pantalla, y dos manos toman la digitación "
              "de cada nota que elige. El botón <b>3D</b> oculta las manos, para ver solo los agujeros; otro toque "
              "las trae de vuelta. Los agujeros del instrumento 3D muestran agujeros tapados, medio tapados y "
              "abiertos igual que la tabla 2D.</p>"),
    "stations": ("Las posiciones de la cámara", """<p>El botón redondo con el número romano lleva la cámara a la
posición siguiente; el número dice dónde está:</p>
<ul>
<li><b>I</b> de frente, como las imágenes; <b>II</b> su propia vista, por encima de la boquilla;</li>
<li><b>III</b> la mano de arriba; <b>IV</b> la mano de abajo; <b>V</b> de lado;</li>
<li><b>VI</b> desde arriba; <b>VII</b> por detrás, donde están los pulgares;</li>
<li><b>Vista libre</b>: mueva la vista usted mismo. Arrastre con un dedo para desplazarla; con dos dedos, pellizque
para acercar y gírelos para girarla.</li>
</ul>"""),
}

LESSONS = {
    1: {"title": "Cómo sujetar el whistle y las primeras notas",
        "intro": "En esta lección sujeta el whistle, saca un sonido limpio y toca sus tres primeras notas.",
        "parts": [
            ("Sujetar el whistle", "Sostenga el whistle delante de usted, hacia abajo y un poco hacia fuera. La mano "
             "izquierda va arriba: su índice, corazón y anular tapan los agujeros 1, 2 y 3. El índice, corazón y "
             "anular de la mano derecha tapan los agujeros 4, 5 y 6. Tape los agujeros con las yemas blandas de "
             "los dedos, no con las puntas, y mantenga los dedos planos y relajados. Los pulgares, detrás del "
             "whistle, lo sostienen."),
            ("Las tres primeras notas", "Ponga la boquilla entre los labios, no entre los dientes, y sople con "
             "suavidad, como si dijera «tu» en voz baja. Tape solo el agujero 1: es si. Añada el agujero 2: la. "
             "Añada el agujero 3: sol. Si la nota chilla, sople más suave; si suena con aire, compruebe que cada "
             "dedo tapa su agujero por completo."),
            ("Una primera melodía", "Toque si, la y sol al ritmo de esta vieja canción. El 2 pequeño significa: "
             "mantener la nota el doble. Empiece cada nota con la lengua («tu»), no con un golpe de aire."),
            ("Practicar con la tabla", "Elija el tin whistle en re y vaya a si, la y sol con ▲ y ▼. Compare sus "
             "dedos con la imagen y pulse ▶ para oír cómo debe sonar cada nota."),
        ]},
    2: {"title": "El aire y la segunda octava",
        "intro": "Los mismos dedos dan dos notas a una octava de distancia. Cómo sopla decide cuál oye.",
        "parts": [
            ("Un aire constante", "Respire con calma, desde abajo, y deje salir el aire en una corriente lenta y "
             "pareja. Un whistle necesita muy poco aire en la primera octava. Toque un sol largo y manténgalo igual, "
             "sin crecer ni apagarse, tanto como le resulte cómodo."),
            ("Una octava más arriba", "Digite mi y sople un poco más rápido y firme: la nota salta al mi agudo. No "
             "sople mucho más fuerte, solo más rápido, como para inclinar la llama de una vela. Pase del mi grave "
             "al agudo con los mismos dedos."),
            ("El re agudo", "El re agudo suele tocarse con el agujero 1 abierto y los demás tapados. Muchos lo "
             "tocan también con todos tapados, como el re grave pero soplando más: el re «perezoso». La tabla "
             "muestra ambas como digitaciones del re agudo."),
            ("Practicar con la tabla", "Recorra las notas con ▲: después de do♯ la tabla sigue con la segunda "
             "octava y las mismas imágenes. El nombre de la nota muestra el número de la octava, y la nota sube "
             "en el pentagrama."),
        ]},
    3: {"title": "La escala de re mayor y una primera melodía",
        "intro": "Levante un dedo tras otro desde abajo y tocará la escala de re mayor, la escala propia del "
                 "whistle en re.",
        "parts": [
            ("Desde abajo", "Tape los seis agujeros: es el re grave. Necesita el aire más suave y todos los dedos "
             "bien cerrados; si chilla, revise primero el agujero 6."),
            ("La escala", "Levante un dedo tras otro desde abajo: re, mi, fa♯, sol, la, si, luego todos los dedos "
             "fuera para do♯, y el re agudo con el agujero 1 abierto. Toque la escala despacio, subiendo y "
             "bajando, cada nota tan larga como las demás."),
            ("Una primera melodía", "El Himno de la alegría de Beethoven usa solo las primeras notas de la escala. "
             "Los números pequeños significan: mantener la nota ese número de tiempos."),
            ("Practicar con la tabla", "Recorra la escala con ▲ y escuche cada nota con ▶. Luego pulse "
             "<b>Piano</b>: las notas de la escala son las teclas blancas desde re, y un toque muestra la "
             "digitación."),
        ]},
    4: {"title": "Medios agujeros y digitaciones de horquilla",
        "intro": "Las notas entre las de la escala se obtienen tapando un agujero a medias o con una digitación de "
                 "horquilla.",
        "parts": [
            ("El medio agujero", "Para tapar un agujero a medias, ruede o deslice el dedo hacia arriba hasta que "
             "quede abierta la mitad inferior del agujero. Muévalo despacio y escuche: la nota sube a medida que "
             "el agujero se abre. En el whistle en re, el fa natural es el mi con el agujero 5 medio tapado, y el "
             "re♯ es el re grave con el agujero 6 medio tapado."),
            ("Sol sostenido de dos maneras", "El sol♯ es el sol con el agujero 3 medio tapado. También puede "
             "tocarse con horquilla: agujeros 1, 2, 4 y 5 tapados, agujero 3 abierto. Una horquilla tapa agujeros "
             "por debajo de uno abierto, lo que baja un poco la nota. Es más rápida en la música viva, pero no "
             "sirve en todos los whistles."),
            ("Do natural y si bemol", "El do natural se toca con los agujeros 2 y 3 tapados, o con el agujero 1 "
             "medio tapado. El si♭ es el la con el agujero 2 medio tapado, o la horquilla con el agujero 2 abierto "
             "y los agujeros 1, 3, 4, 5 y 6 tapados, algo alta."),
            ("Practicar con la tabla", "Cuando una nota tiene más de una digitación, aparecen ‹ › junto al número "
             "de la digitación. Recórralas y pruebe cada una; quédese con la que suene afinada en su whistle."),
        ]},
    5: {"title": "Cuts y taps",
        "intro": "La música irlandesa se adorna con notas brevísimas que hacen los dedos, nunca la lengua. Los dos "
                 "adornos básicos son el cut y el tap.",
        "parts": [
            ("El cut", "Un cut es una nota de adorno por encima de la nota: levante un dedo un instante y vuelva a "
             "ponerlo enseguida, sin cortar el aire. La nota conserva su duración; el cut solo le da un comienzo "
             "nítido. Casi todos los profesores hacen el cut de re, mi, fa♯ y sol con el agujero 3 (el anular de "
             "la mano de arriba) y el de la y si con el agujero 1 (el índice de la mano de arriba)."),
            ("Qué hacen los dedos", "Un cut sobre sol levanta el dedo del agujero 3: por un instante digita la. Un "
             "cut sobre mi también levanta el dedo del agujero 3. Levante el dedo lo menos y lo más breve posible: "
             "debe oírse un chasquido en la nota, no una nota nueva. El do natural no admite cut de esta manera, y "
             "el do♯ apenas."),
            ("El tap", "Un tap (o golpe) es una nota de adorno por debajo de la nota: golpee un instante un agujero "
             "abierto por debajo de la nota. Mi con el agujero 6, fa♯ con el 5, sol con el 4, la con el 3 y si con "
             "el 2. El re grave no admite tap, porque no hay ningún agujero abierto debajo. Golpee rápido, desde "
             "un poco por encima del agujero, y rebote."),
            ("Cómo suenan", "Un tap sobre la tapa un instante el agujero 3: se oye un destello de sol; un tap sobre "
             "sol tapa un instante el agujero 4, un destello de fa♯. Mantenga el aire constante en ambos "
             "adornos."),
            ("Ejercicio", "Toque esta frase despacio y haga un cut en cada nota repetida: el segundo sol, el "
             "segundo la. Luego tóquela otra vez con taps en las notas repetidas."),
        ]},
    6: {"title": "Rolls y un reel",
        "intro": "Un roll une el cut y el tap en un solo adorno, el sonido de los reels y las jigs irlandesas.",
        "parts": [
            ("El roll largo", "Un roll largo llena una negra con puntillo con tres corcheas iguales de la misma "
             "altura, ligadas en un solo aire: la nota, la nota otra vez iniciada con un cut y la nota otra vez "
             "iniciada con un tap."),
            ("Un roll sobre sol", "Sobre sol: toque sol, haga un cut con el agujero 3 (un destello de la), sol otra "
             "vez, un tap con el agujero 4 (un destello de fa♯) y sol de nuevo. Empiece despacio, con las tres "
             "partes iguales, y acelere solo cuando sigan iguales."),
            ("El roll corto y el crann", "Un roll corto llena una negra con dos corcheas: la primera iniciada con un "
             "cut, la segunda con un tap. En el re grave (y el mi) no cabe un roll, así que los gaiteros hacen ahí "
             "un crann: la nota larga partida en tres o cuatro por dos o tres cuts, cada uno con un dedo "
             "distinto."),
            ("Un roll sobre la", "Sobre la, haga el cut con el agujero 1 y el tap con el agujero 3. Practique rolls "
             "sobre sol y sobre la alternándolos hasta que los dedos los encuentren sin pensar."),
            ("Un reel de práctica", "Este reel breve se escribió para esta lección. El ~ marca un roll largo de tres corcheas (el 3 pequeño), el 2 "
             "pequeño una nota de dos corcheas. Tóquelo primero despacio, con un pulso constante."),
        ]},
}
