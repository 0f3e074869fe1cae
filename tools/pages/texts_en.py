"""English words of the help and the lessons (structure: make_pages.py)."""
CODE = "en"

NOTE_NAMES = {"C": "C", "C#": "C♯", "D": "D", "D#": "D♯", "E": "E", "F": "F", "F#": "F♯", "G": "G", "G#": "G♯",
              "A": "A", "A#": "B♭", "B": "B"}
LABELS = {"lazy": "the “lazy” high D", "half": "half hole", "cross": "cross-fingering", "cut": "the cut", "tap": "the tap"}

UI = {
    "title": "Lessons",
    "intro": "Six short lessons for the six-hole whistle, written for Ventage. They work offline. "
             "Each one shows the fingerings with the same pictures as the chart: ● a closed hole, ◐ a half hole, "
             "○ an open hole, from the top hole (nearest your mouth) to the bottom one.",
    "lesson": "Lesson %d",
    "index": "All lessons",
    "next": "Next lesson",
    "help": "Help for the chart",
}

HELP = {
    "title": "Ventage — help",
    "title3d": "Ventage 3D — help",
    "intro": "Ventage shows how to finger each note on six-hole whistles and flutes, and plays it.",
    "intro3d": "Ventage shows how to finger each note on six-hole whistles and flutes, and plays it. "
               "The 3D edition also shows a 3D instrument with hands that take every fingering.",
    "chart": ("Reading the chart", """<ul>
<li>The instrument on the left shows its six holes. A <b>filled dot</b> is a hole you close, a <b>half-filled dot</b>
a hole you half close, an <b>empty ring</b> a hole you leave open.</li>
<li>Hole 1 is the top one, nearest the mouthpiece (the top hand's index finger); hole 6 is the lowest
(the bottom hand's ring finger). Most players have the left hand on top.</li>
<li>The picture on the right shows the fingers on the instrument.</li>
<li>Below them: the note's name in the naming you chose, and the note on the staff. Whistle music is written an
octave below the sound.</li>
</ul>"""),
    "controls": ("The controls", """<ul>
<li><b>▲ / ▼</b> step up and down through the notes. A tap plays the new note; holding the button steps on
quickly without sound.</li>
<li><b>▶</b> plays the note; tap again to stop it. A tap on the staff does the same.</li>
<li><b>‹ ›</b> step through the other fingerings of the note, when it has some; the label between them says
which fingering is shown.</li>
<li>The instrument's name at the top opens the list of instruments; the note's name opens the list of note
names.</li>
</ul>"""),
    "ornaments": ("Ornaments", "<p>The <b>~</b> button beside the pictures lists the ornaments the current note takes on this "
                  "instrument: cuts, taps, rolls, slides, trills. Tap one and the chart plays it step by step, the "
                  "holes following each finger; <b>−</b> and <b>+</b> set the speed and <b>Loop</b> repeats it. The "
                  "lessons on cuts, taps and rolls explain them.</p>"),
    "turning": ("Turning the instrument", "<p>Tap the instrument or the picture to turn both upside down, as the "
                "whistle looks to you when you hold it and look down at it. Tap again to turn them back.</p>"),
    "lists": ("The lists", """<ul>
<li><b>Instruments</b>: tin whistles in C, B♭, D, E♭, F and G, the low whistle in D and the wooden flute in D.
All have the same six holes, so a fingering is the same on each; only the sound is higher or lower.</li>
<li><b>Note names</b>: English letters (D5, C♯5), German (D, Cis, H), solfège (Re, Do♯), ABC notation and numbered
notation (jianpu).</li>
<li>Tap a row to choose it. Choosing a row closes the list; so does its ✕ button.</li>
</ul>"""),
    "piano": ("The piano", "<p><b>Piano</b> shows a keyboard of the instrument's notes under the chart. Press a key "
              "to see its fingering and hear it; the sound stops when you lift your finger. Drag the keyboard "
              "sideways to reach more keys, and make the keys bigger or smaller with <b>+</b> and <b>−</b>. Tap "
              "<b>Piano</b> again to hide it.</p>"),
    "halfholes": ("Half holes", "<p>A half-filled dot means: cover only the lower half of that hole. Roll or slide "
                  "the finger up until about half the hole is open. Half holes give the notes between the scale's "
                  "notes, such as F natural or G♯ on the D whistle. Listen and move the finger until the note is in "
                  "tune.</p>"),
    "octaves": ("Octaves", "<p>The second octave uses the same fingerings as the first: blow a little harder and "
                "faster, and the note jumps up an octave. The chart shows each octave as its own note, with the "
                "octave's number in the name (D5, D6). The high D is usually played with the top hole open; "
                "many players also use all holes closed, “the lazy D”, which is shown as the other fingering.</p>"),
    "variants": ("Other fingerings", "<p>Some notes have more than one fingering: a cross-fingering instead of a "
                 "half hole, a fingering that is easier in a fast passage, or one that is a little higher or lower "
                 "in pitch. Then <b>‹ ›</b> appear beside the fingering's number. C natural, for example, is played "
                 "with holes 2 and 3 closed, or with the top hole half closed.</p>"),
    "lessons": ("Lessons", "<p><b>Lessons</b> opens six lessons written for this app, with the same pictures. The "
                "orange button beside the instrument's name lists them too, and the band at the bottom of the screen "
                "opens one of them. They all work offline.</p>"),
    "hands": ("The hands", "<p>The 3D instrument stands in the middle of the screen, and two hands take the "
              "fingering of each note as you choose it. The <b>3D</b> button hides the hands, so that you see only "
              "the holes; tap it again to bring them back. The holes on the 3D instrument show closed, half closed "
              "and open holes just as the 2D chart does.</p>"),
    "stations": ("The camera stations", """<p>The round button with the Roman numeral moves the camera to the next
station; the numeral says where you are:</p>
<ul>
<li><b>I</b> the front, as the pictures show it; <b>II</b> your own view, over the mouthpiece;</li>
<li><b>III</b> the top hand; <b>IV</b> the bottom hand; <b>V</b> the side;</li>
<li><b>VI</b> from above; <b>VII</b> the back, where the thumbs are;</li>
<li><b>Free</b>: move the view yourself. Drag with one finger to move it; with two fingers, pinch to zoom and
turn them to turn the view.</li>
</ul>"""),
}

LESSONS = {
    1: {"title": "Holding the whistle and the first notes",
        "intro": "In this lesson you hold the whistle, make a clear sound and play your first three notes.",
        "parts": [
            ("Holding the whistle", "Hold the whistle in front of you, pointing down and a little away. Put your "
             "left hand on top: its index, middle and ring fingers cover holes 1, 2 and 3. The right hand's index, "
             "middle and ring fingers cover holes 4, 5 and 6. Cover the holes with the soft pads of your fingers, "
             "not the tips, and keep your fingers flat and relaxed. The thumbs rest behind the whistle and hold "
             "it."),
            ("The first three notes", "Put the mouthpiece between your lips, not your teeth, and blow gently, as if "
             "you were saying “too” softly. Close hole 1 only: that is B. Add hole 2: A. Add hole 3: G. If the "
             "note squeaks, blow more softly; if it sounds breathy, check that each finger covers its hole "
             "completely."),
            ("A first tune", "Play B, A and G in the rhythm of this old tune. The small 2 means: hold the note "
             "twice as long. Start each note with the tongue (“too”), not with a puff of breath."),
            ("Practising with the chart", "Choose the tin whistle in D and step to B, A and G with ▲ and ▼. "
             "Compare your fingers with the picture, and press ▶ to hear how each note should sound."),
        ]},
    2: {"title": "Breath and the second octave",
        "intro": "The same fingers give two notes an octave apart. How you blow decides which one you hear.",
        "parts": [
            ("Steady breath", "Take a calm breath from low in your body and let it out in a slow, even stream. "
             "A whistle needs very little air in the first octave. Play a long G and keep it the same, without "
             "swelling or fading, for as long as is comfortable."),
            ("Up an octave", "Finger E and blow a little faster and firmer: the note jumps up to the high E. Do not "
             "blow much harder, just faster, as if you were blowing a candle flame sideways. Go back and forth "
             "between the low and the high E with the same fingers."),
            ("The high D", "The high D is usually played with hole 1 open and the others closed. Many players also "
             "play it with all holes closed, like the low D but blown harder: the “lazy” D. The chart shows both "
             "as fingerings of the high D."),
            ("Practising with the chart", "Step through the notes with ▲: after C♯ the chart goes on to the second "
             "octave with the same pictures. The note's name shows the octave's number, and the staff shows the "
             "note higher up."),
        ]},
    3: {"title": "The D major scale and a first tune",
        "intro": "Lift one finger at a time from the bottom and you play the D major scale, the home scale of "
                 "the D whistle.",
        "parts": [
            ("From the bottom", "Close all six holes: that is the low D. It needs the gentlest breath and all "
             "fingers sealed; if it squeaks, check hole 6 first."),
            ("The scale", "Lift one finger at a time from the bottom: D, E, F♯, G, A, B, then all fingers off for C♯, "
             "and the high D with hole 1 open. Play the scale up and down slowly, each note as long as the others."),
            ("A first tune", "Beethoven's Ode to Joy uses only the first notes of the scale. The small numbers mean: "
             "hold the note that many beats."),
            ("Practising with the chart", "Step through the scale with ▲ and listen to each note with ▶. Then press "
             "<b>Piano</b>: the keys of the scale are the white keys from D, and a tap shows the fingering."),
        ]},
    4: {"title": "Half holes and cross-fingerings",
        "intro": "The notes between the scale's notes are made by closing a hole halfway, or by a cross-fingering.",
        "parts": [
            ("Half holing", "To half close a hole, roll or slide the finger up until the lower half of the hole is "
             "open. Move slowly and listen: the note rises as the hole opens. On the D whistle F natural is E "
             "with hole 5 half closed, and D♯ is the low D with hole 6 half closed."),
            ("G sharp two ways", "G♯ is G with hole 3 half closed. It can also be played as a cross-fingering: "
             "holes 1, 2, 4 and 5 closed, hole 3 open. A cross-fingering closes holes below an open one, which "
             "lowers the note a little. It is quicker in fast music but does not suit every whistle."),
            ("C natural and B flat", "C natural is played with holes 2 and 3 closed, or with hole 1 half closed. "
             "B♭ is A with hole 2 half closed, or the cross-fingering with hole 2 open and holes 1, 3, 4, 5 and 6 "
             "closed, which is a little sharp."),
            ("Practising with the chart", "When a note has more than one fingering, ‹ › appear beside the "
             "fingering's number. Step through them and try each one; choose the one that sounds in tune on your "
             "whistle."),
        ]},
    5: {"title": "Cuts and taps",
        "intro": "Irish music is ornamented with very short grace notes made by the fingers, never by the tongue. "
                 "The two basic ones are the cut and the tap.",
        "parts": [
            ("The cut", "A cut is a grace note above the note: lift one finger for an instant and put it straight "
             "back, with no break in the air. The note keeps its length; the cut only gives it a crisp start. "
             "Most teachers cut D, E, F♯ and G with hole 3 (the top hand's ring finger) and A and B with hole 1 "
             "(the top hand's index finger)."),
            ("What the fingers do", "A cut on G lifts the finger of hole 3, so for an instant you finger A. A cut on "
             "E also lifts the finger of hole 3. Lift the finger as little and as briefly as you can: you should "
             "hear a click in the note rather than a new note. C natural cannot be cut this way, and C♯ hardly at "
             "all."),
            ("The tap", "A tap (or strike) is a grace note below the note: strike an open hole below the note for an "
             "instant. Tap E with hole 6, F♯ with hole 5, G with hole 4, A with hole 3 and B with hole 2. The "
             "bottom D cannot be tapped, as no hole is open below it. Strike quickly from a little above the hole "
             "and bounce off again."),
            ("How they sound", "A tap on A briefly closes hole 3, so you hear a flick of G; a tap on G briefly closes "
             "hole 4, a flick of F♯. Keep the air steady through both ornaments."),
            ("Practice", "Play this line slowly and cut every note that repeats: the second G, the second A. Then "
             "play it again and tap the repeated notes instead."),
        ]},
    6: {"title": "Rolls and a reel",
        "intro": "A roll joins the cut and the tap into one ornament, the sound of Irish reels and jigs.",
        "parts": [
            ("The long roll", "A long roll fills a dotted quarter note with three equal eighth notes of the same "
             "pitch, slurred in one breath: the note, the note again started by a cut, and the note again started "
             "by a tap."),
            ("A roll on G", "On G: play G, cut it with hole 3 (a flick of A), G again, tap it with hole 4 (a flick of "
             "F♯), and G again. Start slowly, with the three parts even, and speed up only when they stay even."),
            ("The short roll and the crann", "A short roll fills a quarter note with two eighths: the first started "
             "by a cut, the second by a tap. On the bottom D (and E) no roll is possible, so pipers use a crann "
             "there: the long note broken into three or four by two or three cuts, each with a different "
             "finger."),
            ("A roll on A", "On A, cut with hole 1 and tap with hole 3. Practise G and A rolls in turn until your "
             "fingers find them without thinking."),
            ("A practice reel", "This short reel was written for this lesson. The ~ marks a long roll over three eighths (the small 3), the small 2 "
             "a note held for two eighths. Play it slowly at first, with a steady beat."),
        ]},
}
