#pragma once

namespace ayatile::app {

// The toolkit asks fontconfig two questions for every font engine it makes: how the configuration completes
// a pattern (FcConfigSubstitute) and which face and rendering settings answer it (FcFontMatch). It makes an
// engine for each size, weight and slant, but asks with the face's family, file and size only, so the bold
// and the italic of a size ask exactly what its regular asked: four of the window's eleven engines repeat a
// question, each time about 2 M instructions of fontconfig's matching.
//
// Once kept, fontconfig's answers are remembered for the rest of the process: the same question, under the
// same configuration and over the same fonts, gets the very answer fontconfig gave, without asking again. A
// font added or a configuration replaced in between makes every question new. Until then, and in any
// program that never keeps them, every question goes to fontconfig as it is.
void keepFontconfigAnswers();

struct FontconfigAnswerCounts {
    int asked = 0;
    int fromMemory = 0;
};
FontconfigAnswerCounts substituteAnswers();
FontconfigAnswerCounts matchAnswers();

}  // namespace ayatile::app
