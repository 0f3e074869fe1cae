/*
 * Draws the fingering chart with cairo and collects the PDF in a string. WriteChartPdf opens the
 * surface and passes one Page, a thin layer over the cairo context, through the title page, the
 * pages of each instrument and the overview, while ChartLayout supplies the positions. Colour,
 * font and current path are shared state that stays as the last call left it, so a function sets
 * its own ink and font before it draws. Drawing lands on the current page until cairo_show_page
 * ends it, and the bytes are complete only once the surface is finished.
 */
#include "chart_document.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "catalogue/note_naming.h"
#include "display/output_controller.h"
#include "mode3d/hand_poses.h"
#include "scenes/staff.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
    double r, g, b;
};
constexpr Colour kInk{0.08, 0.08, 0.1};
constexpr Colour kGrey{0.45, 0.45, 0.5};
constexpr Colour kRule{0.78, 0.78, 0.82};

// Cairo calls this with successive pieces of the PDF, up to and including cairo_surface_finish.
// The closure is the string given when the surface was created, so that string must outlive the
// surface.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Byte length of the UTF-8 sequence that starts with `lead`.
std::size_t Utf8Length(unsigned char lead) {
    // The first byte tells the length: 0xE5, which starts many Chinese characters, is below 0xF0
    // and at least 0xE0, so 3. A stray continuation byte (0x80 to 0xBF) counts as 1, so Wrap still
    // moves forward on malformed text.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Coordinates are points with y growing downward, so "above" means a smaller y. The context is
// borrowed: WriteChartPdf creates and destroys it.
class Page {
public:
    Page(cairo_t* cr, const std::string& family) : cr_(cr), family_(family) {}

    // Stays in force until the next Ink, and Hole, Fingering and Staff set their own. Text drawn
    // after one of them needs its colour set again.
    void Ink(Colour c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
    // Sizes go through here and not straight to cairo, because Paragraph and OctaveDots space
    // their work by size_. A family given here holds until the next Font call, which goes back to
    // the page's own family when it names none.
    void Font(double size, bool bold = false, const std::string& family = {}) {
        cairo_select_font_face(cr_, (family.empty() ? family_ : family).c_str(), CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size);
        size_ = size;
    }
    // Takes the advance, not the inked width, so side bearings and trailing spaces count and text
    // placed after it lines up. Measures in the font set last.
    double Width(const std::string& text) {
        cairo_text_extents_t e;
        cairo_text_extents(cr_, text.c_str(), &e);
        return e.x_advance;
    }
    void Text(double x, double baseline, const std::string& text) {
        cairo_move_to(cr_, x, baseline);
        cairo_show_text(cr_, text.c_str());
    }
    void TextRight(double right, double baseline, const std::string& text) { Text(right - Width(text), baseline, text); }

    // Lines of at most `width`: broken at spaces, and inside a word (CJK text has no spaces)
    // between characters.
    std::vector<std::string> Wrap(const std::string& text, double width) {
        // Fills lines greedily. With room for seven equal characters, "one two six" gives "one
        // two" and "six": the joined text no longer fits, but the word alone does, so it starts a
        // new line. Empty text gives no lines.
        std::vector<std::string> lines;
        std::string line;
        auto fits = [&](const std::string& t) { return Width(t) <= width; };
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t end = text.find(' ', i);
            if (end == std::string::npos) end = text.size();
            const std::string word = text.substr(i, end - i);
            const std::string joined = line.empty() ? word : line + " " + word;
            if (fits(joined)) {
                line = joined;
            } else if (!line.empty() && fits(word)) {
                lines.push_back(line);
                line = word;
            } else {
                // The word is wider than a whole line, so it goes on from the current line and is
                // cut between characters.
                if (!line.empty()) line += " ";
                for (std::size_t c = 0; c < word.size();) {
                    // Limits a sequence cut off at the end of the word to the bytes that are left.
                    const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(word[c])), word.size() - c);
                    const std::string glyph = word.substr(c, n);
                    // The test for an empty line lets a character wider than the column stand
                    // alone instead of pushing blank lines.
                    if (!line.empty() && !fits(line + glyph)) lines.push_back(std::exchange(line, {}));
                    line += glyph;
                    c += n;
                }
            }
            i = end + 1;
        }
        if (!line.empty()) lines.push_back(line);
        return lines;
    }
    /// Wrapped text from `top`; returns the y below it.
    double Paragraph(double x, double top, double width, const std::string& text, double leading = 1.3) {
        // Baselines start one font size below top, and that size is taken off again at the end. At
        // size 10, leading 1.3 and top 100, two lines sit at 110 and 123 and 126 is returned.
        // Empty text returns top unchanged.
        double y = top + size_;
        for (const std::string& line : Wrap(text, width)) {
            Text(x, y, line);
            y += size_ * leading;
        }
        return y - size_;
    }
    void Line(double x0, double y0, double x1, double y1, double width) {
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, x0, y0);
        cairo_line_to(cr_, x1, y1);
        cairo_stroke(cr_);
    }

    // One hole: a ring, filled when closed, its left half filled when half closed.
    void Hole(double x, double y, double r, HandPoses::Cover cover) {
        Ink(kInk);
        // Cairo joins an arc to the current point with a straight line, and drawing text leaves
        // such a point. Starting a new sub-path prevents the stray line.
        cairo_new_sub_path(cr_);
        if (cover == HandPoses::Cover::Closed) {
            cairo_arc(cr_, x, y, r, 0, 2 * kPi);
            cairo_fill(cr_);
            return;
        }
        if (cover == HandPoses::Cover::Half) {
            // With y downward, angles run clockwise on the page: from the bottom through the left
            // to the top. Closing the path adds the straight edge down the middle.
            cairo_arc(cr_, x, y, r, kPi / 2, 3 * kPi / 2);
            cairo_close_path(cr_);
            cairo_fill(cr_);
        }
        cairo_new_sub_path(cr_);
        // The radius is less by half the 0.9 line width, so the ring's outer edge lies at r, level
        // with a filled hole.
        cairo_arc(cr_, x, y, r - 0.45, 0, 2 * kPi);
        cairo_set_line_width(cr_, 0.9);
        cairo_stroke(cr_);
    }
    // The six holes of a fingering in a column, the top hole first, inside the tube's outline.
    void Fingering(double x, double topY, double r, double gap, const std::string& holes) {
        const auto covers = HandPoses::Covers(holes);
        Ink(kRule);
        const double half = r + 3, top = topY - r - 2.5, bottom = topY + 5 * gap + r + 2.5;
        cairo_new_path(cr_);
        // The upper half circle ends at the right and the lower one begins there, so cairo's
        // joining line draws the tube's right side and cairo_close_path the left.
        cairo_arc(cr_, x, top + half, half, kPi, 2 * kPi);
        cairo_arc(cr_, x, bottom - half, half, 0, kPi);
        cairo_close_path(cr_);
        cairo_set_line_width(cr_, 0.7);
        cairo_stroke(cr_);
        for (int h = 0; h < 6; ++h) Hole(x, topY + h * gap, r, covers[static_cast<std::size_t>(h)]);
    }

    // A treble staff `width` wide whose bottom line is at `bottomY`, with `key` written on it.
    void Staff(double x, double bottomY, double width, const std::string& key) {
        constexpr double g = 5.2;  // line gap
        Ink(kInk);
        for (int l = 0; l < 5; ++l) Line(x, bottomY - l * g, x + width, bottomY - l * g, 0.5);
        Font(g * 5.6, false, "FreeSerif");
        Text(x + 1, bottomY + g * 0.95, "\xF0\x9D\x84\x9E");  // the G clef
        const auto place = scenes::PlaceOnStaff(key);
        // A key that cannot be placed leaves the staff with its clef and no note.
        if (!place) return;
        const double headX = x + width * 0.66;
        // Steps count half line gaps up from the bottom line: 0 is that line, 1 the space above
        // it, 8 the top line, 20.8 points up. Ledger lines use the same count.
        const double headY = bottomY - place->step * g / 2;
        for (int ledger : place->ledgers)
            Line(headX - g * 1.1, bottomY - ledger * g / 2, headX + g * 1.1, bottomY - ledger * g / 2, 0.6);
        cairo_new_path(cr_);  // the clef's text leaves a current point the head must not join
        // The unit circle becomes a tilted ellipse under this transform. The path survives
        // cairo_restore, so the head is filled after the scaling is undone and later strokes keep
        // their width.
        cairo_save(cr_);
        cairo_translate(cr_, headX, headY);
        cairo_rotate(cr_, -0.35);
        cairo_scale(cr_, g * 0.66, g * 0.48);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr_);
        cairo_fill(cr_);
        const double stemX = place->stemUp ? headX + g * 0.6 : headX - g * 0.6;
        Line(stemX, headY, stemX, place->stemUp ? headY - g * 3.4 : headY + g * 3.4, 0.7);
        if (place->accidental) {
            Font(g * 2.3, false, "DejaVu Sans");
            Text(headX - g * 2.4, headY + g * 0.8, place->accidental == '#' ? "\u266F" : "\u266D");
        }
    }

    // Positive counts go above the text, negative ones below, each dot further out. At size 13 two
    // upper dots sit 12.35 and 16.51 points above the baseline. The font of the text must still be
    // set, since the distances come from size_.
    void OctaveDots(double centreX, double baseline, int dots) {
        const double step = size_ * 0.32;
        const double firstY = dots > 0 ? baseline - size_ * 0.95 : baseline + size_ * 0.32;
        for (int d = 0; d < std::abs(dots); ++d) {
            cairo_new_sub_path(cr_);
            cairo_arc(cr_, centreX, firstY + (dots > 0 ? -d : d) * step, size_ * 0.09, 0, 2 * kPi);
        }
        cairo_fill(cr_);
    }

private:
    cairo_t* cr_;
    std::string family_;
    double size_ = 10;
};

std::string FontFor(const std::string& language) {
    return language == "Chinese" ? "WenQuanYi Micro Hei" : "DejaVu Sans";
}

// An empty phrase counts as untranslated, and the catalogue's full name stands in.
std::string Title(const Flute& flute, const PhraseLookup& text) {
    const std::string translated = text(flute.name);
    return translated.empty() ? flute.fullName : translated;
}

// The name the chart shows on screen: sounding, spelled by the instrument's key.
NoteLabel NameOf(const NamingConventionProperty* convention, const Flute& flute, const Note& note) {
    // Without a convention, or when it has no name for the note, the note's own catalogue name is
    // shown.
    NoteLabel label = convention ? NameNote(*convention, &flute, note, false) : NoteLabel{};
    if (label.text.empty()) label.text = note.name;
    return label;
}

void Footer(Page& page, const ChartLayout& layout, const std::string& left, int number) {
    page.Ink(kGrey);
    page.Font(7.5);
    page.Text(ChartLayout::kMargin, layout.height - ChartLayout::kMargin / 2, left);
    page.TextRight(layout.width - ChartLayout::kMargin, layout.height - ChartLayout::kMargin / 2, std::to_string(number));
}

void TitlePage(Page& page, const ChartLayout& layout, const ChartRequest& request) {
    const PhraseLookup& text = request.text;
    const double x = ChartLayout::kMargin;
    const double width = layout.width - 2 * x;
    page.Ink(kInk);
    page.Font(30, true);
    double y = page.Paragraph(x, layout.height * 0.22, width, text("ChartTitle"), 1.15) + 26;
    page.Font(17);
    for (const Flute* flute : request.instruments) y = page.Paragraph(x, y, width, Title(*flute, text)) + 6;
    page.Ink(kGrey);
    page.Font(11);
    const std::string convention = request.convention ? text(request.convention->name) : std::string{};
    // A convention without a translation is shown under its own name; with no convention the
    // phrase is filled with an empty string.
    y = page.Paragraph(x, y + 14, width, FillPhrase(text("ChartNoteNames"),
                                                    {convention.empty() && request.convention ? request.convention->name : convention}));
    y = page.Paragraph(x, y + 22, width, text("ChartHoleCount")) + 18;
    // The key to the drawings: one hole of each kind with its word.
    const std::array<std::pair<HandPoses::Cover, const char*>, 3> legend{
        {{HandPoses::Cover::Closed, "ChartClosed"}, {HandPoses::Cover::Half, "ChartHalf"}, {HandPoses::Cover::Open, "ChartOpen"}}};
    double lx = x + 8;
    for (const auto& [cover, key] : legend) {
        page.Hole(lx, y, 7, cover);
        page.Ink(kInk);
        page.Text(lx + 13, y + 4, text(key));
        lx += 26 + page.Width(text(key)) + 18;
    }
    page.Ink(kGrey);
    page.Font(12);
    page.Fingering(layout.width - x - 30, layout.height * 0.22, 9, 23, "0 1 2 3 4 5h");
    page.Font(7.5);
    // The start height and the 23 point spacing repeat those of the Fingering call above, so
    // change them together. The extra 3 points lower each baseline to centre the digit on its
    // hole.
    for (int h = 0; h < 6; ++h) page.TextRight(layout.width - x - 44, layout.height * 0.22 + h * 23 + 3, std::to_string(h + 1));
}

// One note per row: its name, its staff note, each fingering drawn, each told in words.
void NoteRow(Page& page, const ChartLayout& layout, const ChartRequest& request, const Flute& flute, const Note& note,
             int row) {
    const PhraseLookup& text = request.text;
    const double x = ChartLayout::kMargin;
    const double top = ChartLayout::kMargin + ChartLayout::kHeader + row * ChartLayout::kRowHeight;
    const NoteLabel label = NameOf(request.convention, flute, note);
    const std::string& name = label.text;
    page.Ink(kRule);
    page.Line(x, top + ChartLayout::kRowHeight - 1, layout.width - x, top + ChartLayout::kRowHeight - 1, 0.4);

    page.Ink(kInk);
    page.Font(13, true);
    // Only the displayed copy is split over two lines; name stays whole for DescribeFingering.
    std::string shown = name;
    if (const auto slash = shown.find(" / "); slash != std::string::npos) shown = shown.substr(0, slash) + "\n" + shown.substr(slash + 3);
    double ny = top + 20;
    // For "C#\nDb" start goes 0, 3, 6 and stops past size 5. An empty name passes once and draws
    // nothing.
    for (std::size_t start = 0; start <= shown.size();) {
        const std::size_t end = std::min(shown.find('\n', start), shown.size());
        const std::string line = shown.substr(start, end - start);
        page.Text(x, ny, line);
        // A movable convention's octave: dots above (higher) or below (lower) the numeral.
        if (start == 0 && label.octaveDots != 0) page.OctaveDots(x + page.Width(line) / 2, ny, label.octaveDots);
        ny += 16;
        start = end + 1;
    }
    page.Staff(x + 62, top + 46, 70, note.staffNoteName);

    // The words begin to the right of the last drawing. One or two fingerings share the column at
    // 258 - 6 = 252, so most rows could line up; a third moves it to 286.
    const double textX = layout.HoleX(static_cast<int>(std::max<std::size_t>(note.noteVariants.size(), 2))) - 6;
    const double textWidth = layout.width - x - textX;
    double ty = top + 2;
    for (std::size_t v = 0; v < note.noteVariants.size(); ++v) {
        const std::string& holes = note.noteVariants[v].holesIndexes;
        page.Fingering(layout.HoleX(static_cast<int>(v)), layout.HoleY(row, 0), ChartLayout::kHoleRadius,
                       ChartLayout::kHoleGap, holes);
        // Staff and Fingering have changed font and ink by now, so both are set again for each
        // fingering: bold and dark for the first, plain and grey for the others.
        page.Font(7.5, v == 0);
        page.Ink(v == 0 ? kInk : kGrey);
        std::string line = DescribeFingering(name, holes, text);
        if (note.noteVariants.size() > 1) {
            std::string variant = OutputController::VariantLabel(note, static_cast<int>(v), text);
            // Folds a two-line label into one, the second line going into brackets.
            if (const auto cut = variant.find('\n'); cut != std::string::npos)
                variant = variant.substr(0, cut) + " (" + variant.substr(cut + 1) + ")";  // the reason
            line = variant + " \u2014 " + line;
        }
        if (v == 1) {
            page.Font(7);
            ty = page.Paragraph(textX, ty + 2, textWidth, text("ChartOtherFingerings") + ":") + 1;
            page.Font(7.5);
        }
        ty = page.Paragraph(textX, ty + 2, textWidth, line, 1.25) + 2;
    }
}

void NotesPages(cairo_t* cr, Page& page, const ChartLayout& layout, const ChartRequest& request, const Flute& flute,
                int& pageNumber) {
    const std::string title = Title(flute, request.text);
    // Needs rowsPerPage above zero to advance. With 10 rows, 23 notes fill pages of 10, 10 and 3;
    // a flute without notes gets no page. Title ink and font are set on each page because Footer
    // leaves small grey text behind.
    for (std::size_t first = 0; first < flute.notes.size(); first += layout.rowsPerPage) {
        page.Ink(kInk);
        page.Font(15, true);
        page.Text(ChartLayout::kMargin, ChartLayout::kMargin + 14, title);
        const std::size_t last = std::min(flute.notes.size(), first + layout.rowsPerPage);
        for (std::size_t i = first; i < last; ++i)
            NoteRow(page, layout, request, flute, flute.notes[i], static_cast<int>(i - first));
        Footer(page, layout, request.text("ChartTitle") + " \u00B7 " + title, ++pageNumber);
        cairo_show_page(cr);
    }
}

// The caller makes sure that allInstruments is not null. Each instrument takes 52 points, with its
// rule 20 below the baseline, clear of the small drawing that ends about 16 below it.
void OverviewPage(Page& page, const ChartLayout& layout, const ChartRequest& request) {
    const PhraseLookup& text = request.text;
    const double x = ChartLayout::kMargin;
    page.Ink(kInk);
    page.Font(18, true);
    page.Text(x, x + 16, text("ChartOverview"));
    double y = x + 50;
    for (const Flute& flute : *request.allInstruments) {
        page.Ink(kInk);
        page.Font(11, true);
        page.Text(x, y, Title(flute, text));
        page.Font(9.5);
        page.Ink(kGrey);
        std::string range;
        if (!flute.notes.empty())
            range = FillPhrase(text("ChartRange"), {std::to_string(flute.notes.size()),
                                                    NameOf(request.convention, flute, flute.notes.front()).text,
                                                    NameOf(request.convention, flute, flute.notes.back()).text});
        page.Text(x + 190, y, range);
        // The lowest note's fingering, the whole tube closed on every one of these instruments.
        if (!flute.notes.empty() && !flute.notes.front().noteVariants.empty())
            page.Fingering(layout.width - x - 10, y - 20, 2.6, 6.2, flute.notes.front().noteVariants.front().holesIndexes);
        page.Ink(kRule);
        page.Line(x, y + 20, layout.width - x, y + 20, 0.4);
        y += 52;
    }
}

}  // namespace

Paper PaperForLocale(const std::string& locale) {
    // The territories whose paper is Letter: the United States, Canada, Mexico, Chile,
    // Colombia, Venezuela, the Philippines, Puerto Rico and Costa Rica.
    static constexpr std::array<std::string_view, 9> letter{"_US", "_CA", "_MX", "_CL", "_CO", "_VE", "_PH", "_PR", "_CR"};
    // Cuts the encoding and modifier, so "en_US.UTF-8" becomes "en_US" and its ending can be
    // compared. A name without a listed territory, such as "C", falls through to A4.
    const std::string_view territory = std::string_view(locale).substr(0, locale.find_first_of(".@"));
    for (std::string_view t : letter)
        if (territory.size() >= t.size() && territory.substr(territory.size() - t.size()) == t) return Paper::Letter;
    return Paper::A4;
}

ChartLayout::ChartLayout(Paper paper) {
    width = paper == Paper::Letter ? 612 : 595.28;
    height = paper == Paper::Letter ? 792 : 841.89;
    // Rounds down to whole rows: A4 has 725.89 points left, giving 10, and Letter 676, giving 9.
    rowsPerPage = static_cast<int>((height - 2 * kMargin - kHeader) / kRowHeight);
}

ChartPdf WriteChartPdf(const ChartRequest& request) {
    ChartPdf result;
    const ChartLayout layout(request.paper);
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendToString, &bytes, layout.width, layout.height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, request.text("ChartTitle").c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Ventage");
    cairo_t* cr = cairo_create(surface);
    Page page(cr, FontFor(request.language));

    // Holds the last number used. The title page counts as 1 without printing it, the first notes
    // page prints 2, and the final value is the page total.
    int pageNumber = 1;
    TitlePage(page, layout, request);
    cairo_show_page(cr);
    for (const Flute* flute : request.instruments)
        if (flute) NotesPages(cr, page, layout, request, *flute, pageNumber);
    if (request.allInstruments && !request.allInstruments->empty()) {
        OverviewPage(page, layout, request);
        Footer(page, layout, request.text("ChartTitle") + " \u00B7 " + request.text("ChartOverview"), ++pageNumber);
        cairo_show_page(cr);
    }

    cairo_destroy(cr);
    // Finishing writes the rest of the document through AppendToString, so the status is read and
    // the bytes are moved out only afterwards. The status must also be read before the surface is
    // destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        result.error = cairo_status_to_string(status);
        return result;
    }
    result.bytes = std::move(bytes);
    result.pages = pageNumber;
    return result;
}

void ReleaseChartFonts() {
    // Cairo's caches hold fontconfig objects, so they are dropped before FcFini shuts fontconfig
    // down. No cairo object may be alive at this point.
    cairo_debug_reset_static_data();
    FcFini();
}
