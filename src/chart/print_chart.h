#pragma once
// "Print chart": the PDF of one instrument written by the ventage-chart program that is
// installed beside the application, into the user's documents folder.
//
//   DocumentsFolder   XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else the home folder
//   ChartToolBeside   the ventage-chart file next to the running program
//   PrintChart        runs the tool (no shell: the arguments go to it as they are) and waits

#include <string>

struct PrintChartRequest {
    std::string instrument;  ///< catalogue key, e.g. "WhistleD"
    std::string language;    ///< phrase-file language
    std::string convention;  ///< naming convention's name
    std::string folder;      ///< where the PDF goes; empty = DocumentsFolder()
    std::string tool;        ///< the ventage-chart program; empty = ChartToolBeside()
};

struct PrintChartResult {
    std::string file;   ///< the PDF written; empty on failure
    std::string error;  ///< what went wrong, for the log and the screen
};

std::string DocumentsFolder();
std::string ChartToolBeside();
PrintChartResult PrintChart(const PrintChartRequest& request);
