#pragma once
// The printable fingering chart: catalogue records -> a PDF drawn with cairo, all vectors.
//
//   Paper / PaperForLocale   A4, or Letter where the locale's paper is Letter (US, Canada…)
//   ChartRequest             what to print: instruments, naming convention, phrases, paper
//   ChartLayout              where things sit on a page, in points (tests find the holes)
//   WriteChartPdf            the document's bytes: a title page, each instrument's notes nine or ten to
//                            a page (name, staff note, every fingering drawn and told in words),
//                            and an overview of all instruments
//
// Pure: no files. The caller reads the catalogue and writes the bytes (atomically).

#include <string>
#include <vector>

#include "accessibility/fingering_description.h"
#include "catalogue/flute.h"
#include "catalogue/naming_convention_property.h"

enum class Paper { A4, Letter };

/// The paper of a locale name such as "en_US.UTF-8": Letter for the Americas that use it, else A4.
Paper PaperForLocale(const std::string& locale);

struct ChartRequest {
    std::vector<const Flute*> instruments;                    ///< printed in order, each with its notes
    const std::vector<Flute>* allInstruments = nullptr;       ///< the overview's rows
    const NamingConventionProperty* convention = nullptr;     ///< the names shown
    PhraseLookup text;                                        ///< the chosen language's phrases
    std::string language;                                     ///< its name (picks the font)
    Paper paper = Paper::A4;
};

struct ChartLayout {
    double width = 0, height = 0;    ///< the page in points
    static constexpr double kMargin = 40;
    static constexpr double kHeader = 36;      ///< instrument title above the rows
    static constexpr double kRowHeight = 72;
    int rowsPerPage = 0;             ///< rows of notes that fit above the footer
    static constexpr double kHoleRadius = 4.6;
    static constexpr double kHoleGap = 10.8;   ///< centre to centre
    static constexpr double kFingeringX = 150; ///< the main fingering's holes, from the margin
    static constexpr double kFingeringGap = 34;

    explicit ChartLayout(Paper paper);
    /// Centre of hole `hole` (0 = top) of fingering `variant` in row `row` of a notes page.
    double HoleX(int variant) const { return kMargin + kFingeringX + variant * kFingeringGap; }
    double HoleY(int row, int hole) const { return kMargin + kHeader + row * kRowHeight + 9 + hole * kHoleGap; }
};

struct ChartPdf {
    std::string bytes;  ///< the PDF; empty on failure
    std::string error;  ///< cairo's fault, empty when written
    int pages = 0;
};

ChartPdf WriteChartPdf(const ChartRequest& request);

/// Gives back the fonts cairo and fontconfig keep for the rest of the process (a program that
/// has drawn its last chart; the leak checker sees nothing held at exit).
void ReleaseChartFonts();
