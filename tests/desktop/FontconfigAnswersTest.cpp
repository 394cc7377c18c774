// The remembered answers to the toolkit's font questions: the same question gets fontconfig's own answer,
// value for value and binding for binding; another question, or the same one over other fonts, is asked
// anew; and what a caller is given is its own.
#include "app/desktop/FontconfigAnswers.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

namespace ayatile::app {
namespace {

// fontconfig's own definitions, behind the ones this program puts in front of them.
const auto fontconfigSubstitute =
    reinterpret_cast<FcBool (*)(FcConfig*, FcPattern*, FcMatchKind)>(dlsym(RTLD_NEXT, "FcConfigSubstitute"));
const auto fontconfigMatch =
    reinterpret_cast<FcPattern* (*)(FcConfig*, FcPattern*, FcResult*)>(dlsym(RTLD_NEXT, "FcFontMatch"));

// A question as the toolkit asks it for a font engine: the family and the size.
FcPattern* question(const char* family, double pixelSize) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    return pattern;
}

// Every value with its binding, object by object, as text: two patterns are the same when these are.
std::string valuesAndBindings(const FcPattern* pattern) {
    std::string text;
    FcPatternIter it;
    FcPatternIterStart(pattern, &it);
    if (!FcPatternIterIsValid(pattern, &it)) {
        return text;
    }
    do {
        text += FcPatternIterGetObject(pattern, &it);
        text += ':';
        for (int i = 0; i < FcPatternIterValueCount(pattern, &it); ++i) {
            FcValue value;
            FcValueBinding binding = FcValueBindingEnd;
            FcPatternIterGetValue(pattern, &it, i, &value, &binding);
            FcPattern* one = FcPatternCreate();
            FcPatternAdd(one, "v", value, FcTrue);
            FcChar8* shown = FcNameUnparse(one);
            text += reinterpret_cast<const char*>(shown);
            text += binding == FcValueBindingStrong ? "(s)" : binding == FcValueBindingWeak ? "(w)" : "(=)";
            FcStrFree(shown);
            FcPatternDestroy(one);
        }
        text += '\n';
    } while (FcPatternIterNext(pattern, &it));
    return text;
}

// The file of some installed face, to add to the configuration as an application font.
std::string someFontFile() {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* file = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, all, file);
    std::string path;
    FcChar8* found = nullptr;
    if (fonts != nullptr && fonts->nfont > 0 &&
        FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &found) == FcResultMatch) {
        path = reinterpret_cast<const char*>(found);
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(file);
    FcPatternDestroy(all);
    return path;
}

// What the toolkit does for an engine: substitute, complete with the defaults, match; through the program's
// own definitions, or through fontconfig's.
struct Asked {
    FcPattern* completed;
    FcPattern* match;
    FcResult result;
};

using Substitute = FcBool (*)(FcConfig*, FcPattern*, FcMatchKind);
using Match = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);

Asked askAsTheToolkitDoes(const char* family, double pixelSize, Substitute substitute = FcConfigSubstitute,
                          Match match = FcFontMatch) {
    Asked asked{question(family, pixelSize), nullptr, FcResultNoMatch};
    substitute(nullptr, asked.completed, FcMatchPattern);
    FcDefaultSubstitute(asked.completed);
    asked.match = match(nullptr, asked.completed, &asked.result);
    return asked;
}

Asked askFontconfigItself(const char* family, double pixelSize) {
    return askAsTheToolkitDoes(family, pixelSize, fontconfigSubstitute, fontconfigMatch);
}

void forget(Asked& asked) {
    FcPatternDestroy(asked.completed);
    if (asked.match != nullptr) {
        FcPatternDestroy(asked.match);
    }
}

class FontconfigAnswersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NE(fontconfigSubstitute, nullptr) << "fontconfig's own FcConfigSubstitute is not found";
        ASSERT_NE(fontconfigMatch, nullptr) << "fontconfig's own FcFontMatch is not found";
        ASSERT_FALSE(someFontFile().empty())
            << "fontconfig lists no font: nothing to match (install fonts-dejavu-core)";
        // Before the answers are kept, every question goes to fontconfig and none is counted.
        Asked before = askAsTheToolkitDoes("sans-serif", 13);
        forget(before);
        ASSERT_EQ(substituteAnswers().asked, 0);
        ASSERT_EQ(matchAnswers().asked, 0);
        keepFontconfigAnswers();
    }
};

TEST_F(FontconfigAnswersTest, AQuestionAskedAgainGetsFontconfigsOwnAnswer) {
    Asked first = askAsTheToolkitDoes("sans-serif", 24);
    const FontconfigAnswerCounts substitutedBefore = substituteAnswers();
    const FontconfigAnswerCounts matchedBefore = matchAnswers();
    Asked again = askAsTheToolkitDoes("sans-serif", 24);
    EXPECT_EQ(substituteAnswers().fromMemory, substitutedBefore.fromMemory + 1);
    EXPECT_EQ(matchAnswers().fromMemory, matchedBefore.fromMemory + 1);

    Asked itself = askFontconfigItself("sans-serif", 24);
    EXPECT_EQ(valuesAndBindings(again.completed), valuesAndBindings(itself.completed));
    ASSERT_NE(again.match, nullptr);
    ASSERT_NE(itself.match, nullptr);
    EXPECT_EQ(valuesAndBindings(again.match), valuesAndBindings(itself.match));
    EXPECT_EQ(again.result, itself.result);
    forget(first);
    forget(again);
    forget(itself);
}

TEST_F(FontconfigAnswersTest, OtherQuestionsAreAskedAnew) {
    struct Case {
        const char* family;
        double pixelSize;
    };
    Asked known = askAsTheToolkitDoes("sans-serif", 15);
    for (const Case& other : {Case{"sans-serif", 16}, Case{"serif", 15}, Case{"monospace", 15}}) {
        SCOPED_TRACE(std::string(other.family) + " " + std::to_string(other.pixelSize));
        const int substitutedBefore = substituteAnswers().fromMemory;
        const int matchedBefore = matchAnswers().fromMemory;
        Asked asked = askAsTheToolkitDoes(other.family, other.pixelSize);
        EXPECT_EQ(substituteAnswers().fromMemory, substitutedBefore);
        EXPECT_EQ(matchAnswers().fromMemory, matchedBefore);
        Asked itself = askFontconfigItself(other.family, other.pixelSize);
        EXPECT_EQ(valuesAndBindings(asked.completed), valuesAndBindings(itself.completed));
        EXPECT_EQ(valuesAndBindings(asked.match), valuesAndBindings(itself.match));
        forget(asked);
        forget(itself);
    }
    forget(known);
}

TEST_F(FontconfigAnswersTest, AFontAddedMakesTheMatchNew) {
    Asked known = askAsTheToolkitDoes("sans-serif", 19);
    ASSERT_TRUE(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(someFontFile().c_str())));
    const int substitutedBefore = substituteAnswers().fromMemory;
    const int matchedBefore = matchAnswers().fromMemory;
    Asked afterwards = askAsTheToolkitDoes("sans-serif", 19);
    // The configuration's rules are the same, so the substitution still comes from memory; the fonts are not.
    EXPECT_EQ(substituteAnswers().fromMemory, substitutedBefore + 1);
    EXPECT_EQ(matchAnswers().fromMemory, matchedBefore);
    FcConfigAppFontClear(nullptr);
    forget(known);
    forget(afterwards);
}

TEST_F(FontconfigAnswersTest, TheCallerOwnsWhatItIsGiven) {
    Asked first = askAsTheToolkitDoes("sans-serif", 27);
    const std::string answer = valuesAndBindings(first.match);
    Asked second = askAsTheToolkitDoes("sans-serif", 27);
    FcPatternDel(second.match, FC_FAMILY);
    FcPatternDel(second.completed, FC_FAMILY);
    forget(second);
    Asked third = askAsTheToolkitDoes("sans-serif", 27);
    EXPECT_EQ(valuesAndBindings(third.match), answer);
    forget(first);
    forget(third);
}

}  // namespace
}  // namespace ayatile::app
