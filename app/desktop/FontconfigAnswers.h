#pragma once

namespace ayatile::app {

// The toolkit asks fontconfig two questions for every font engine it makes: how the configuration completes
// a pattern (FcConfigSubstitute) and which face and rendering settings answer it (FcFontMatch). The program
// stands in front of both for the whole process.
//
// Substitutions are remembered once kept. The toolkit makes an engine for each size, weight and slant, but
// asks with the face's family, file and size only, so the bold and the italic of a size ask exactly what
// its regular asked: four of the window's eleven engines repeat a question. The same question, under the
// same configuration, then gets the very answer fontconfig gave, without its rules being run again. A
// configuration replaced makes every question new. Until then, and in any program that never keeps them,
// every substitution goes to fontconfig as it is.
//
// Matches are narrowed: a question that names one file is matched over the fonts of that file (and any font
// with no file) only, which gives fontconfig's own answer without scoring every installed font against it.
void keepFontconfigAnswers();

struct FontconfigAnswerCounts {
    int asked = 0;
    int fromMemory = 0;
};
FontconfigAnswerCounts substituteAnswers();

struct FontconfigMatchCounts {
    int asked = 0;     // questions that named one file
    int narrowed = 0;  // of them, those some font of the file answered
};
FontconfigMatchCounts matchAnswers();

}  // namespace ayatile::app
