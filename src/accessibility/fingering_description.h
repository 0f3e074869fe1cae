#pragma once
// A fingering told in words, for readers who cannot see the picture (a screen reader, the
// printed chart): "D6: top hole open, the other five closed".
//
//   PhraseLookup        the current language's text for a phrase key (Localization::Text)
//   FillPhrase          a phrase with "{0}", "{1}"… replaced by the arguments
//   DescribeFingering   the description of one holes string for a note name
//
// Holes are counted 1 to 6 from the top of the instrument (hole 0 of the catalogue is "1" or
// "the top hole"), whichever way the picture is turned or mirrored. A fingering with one hole
// unlike the other five names that hole; any other is told as groups: closed, half closed, open.

#include <functional>
#include <string>
#include <vector>

using PhraseLookup = std::function<std::string(const std::string& key)>;

std::string FillPhrase(std::string phrase, const std::vector<std::string>& arguments);

/// `noteName` as shown (in the chosen convention); `holes` a catalogue holes string.
std::string DescribeFingering(const std::string& noteName, const std::string& holes, const PhraseLookup& text);

/// The description without the note name ("top hole open, the other five closed").
std::string DescribeHoles(const std::string& holes, const PhraseLookup& text);
