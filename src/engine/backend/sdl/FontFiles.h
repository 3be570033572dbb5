// Where the DejaVu font files are on this machine. Debian's fonts-dejavu-core puts them under
// /usr/share/fonts/truetype/dejavu; other systems are asked through fontconfig's fc-match, run
// directly (no shell) with fixed arguments. VESPERHOLT_FONTS names a folder to look in first, for
// a bundled build.
#pragma once

#include <string>
#include <vector>

namespace engine {

inline constexpr const char* DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu";

// "DejaVuSans-Bold" -> the fontconfig pattern "DejaVu Sans:style=Bold".
std::string FontPattern(const std::string& stem);

class FontFiles {
public:
    // Folders looked in, in order; the default is VESPERHOLT_FONTS (when set) and DEJAVU_FOLDER.
    FontFiles();
    explicit FontFiles(std::vector<std::string> folders, bool askFontconfig);

    // The file of a font named by its file stem ("DejaVuSerif-Bold"), or empty when none is found.
    // With `exact` false fontconfig may answer with its nearest font of another family; with
    // `exact` true only a file named after the stem counts (styled variants: a miss there is
    // made up by styling the plain face).
    std::string Find(const std::string& stem, bool exact) const;
    // What was searched, for the error message when the plain font is missing.
    std::string Searched(const std::string& stem) const;

private:
    std::vector<std::string> folders_;
    bool askFontconfig_;
};

// Runs fc-match for `pattern` and returns the file it names (empty when fc-match is missing,
// fails or names no readable file).
std::string AskFontconfig(const std::string& pattern);

}  // namespace engine
