// The answers to the toolkit's font questions: a substitution asked again gets fontconfig's own answer,
// value for value and binding for binding, and another question is asked anew; a match for one file is
// fontconfig's own answer, whatever else is installed or added; and what a caller is given is its own.
#include "app/desktop/FontconfigAnswers.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ayatile::app {
namespace {

// fontconfig's own definitions, behind the ones this program puts in front of them.
const auto fontconfigSubstitute =
    reinterpret_cast<FcBool (*)(FcConfig*, FcPattern*, FcMatchKind)>(dlsym(RTLD_NEXT, "FcConfigSubstitute"));
const auto fontconfigMatch =
    reinterpret_cast<FcPattern* (*)(FcConfig*, FcPattern*, FcResult*)>(dlsym(RTLD_NEXT, "FcFontMatch"));

// A question as the toolkit asks it for a font engine: the family, the face's file where it knows it, and
// the size.
FcPattern* question(const char* family, double pixelSize, const std::string& file = {}) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (!file.empty()) {
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
        FcPatternAddInteger(pattern, FC_INDEX, 0);
    }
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
        const char* object = FcPatternIterGetObject(pattern, &it);
        text += object;
        text += ':';
        for (int i = 0; i < FcPatternIterValueCount(pattern, &it); ++i) {
            FcValue value;
            FcValueBinding binding = FcValueBindingEnd;
            FcPatternIterGetValue(pattern, &it, i, &value, &binding);
            // fontconfig writes out the values of the objects it knows by name only.
            FcPattern* one = FcPatternCreate();
            FcPatternAdd(one, object, value, FcTrue);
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

struct Face {
    std::string family;
    std::string file;
};

// Installed faces, each with its first family and its file, in fontconfig's order.
std::vector<Face> installedFaces() {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, all, objects);
    std::vector<Face> faces;
    for (int f = 0; fonts != nullptr && f < fonts->nfont; ++f) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[f], FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(fonts->fonts[f], FC_FILE, 0, &file) == FcResultMatch) {
            faces.push_back({reinterpret_cast<const char*>(family), reinterpret_cast<const char*>(file)});
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    return faces;
}

// The file of some installed face, to add to the configuration as an application font.
std::string someFontFile() {
    const std::vector<Face> faces = installedFaces();
    return faces.empty() ? std::string() : faces.front().file;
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

Asked askAsTheToolkitDoes(const char* family, double pixelSize, const std::string& file = {},
                          Substitute substitute = FcConfigSubstitute, Match match = FcFontMatch) {
    Asked asked{question(family, pixelSize, file), nullptr, FcResultNoMatch};
    substitute(nullptr, asked.completed, FcMatchPattern);
    FcDefaultSubstitute(asked.completed);
    asked.match = match(nullptr, asked.completed, &asked.result);
    return asked;
}

Asked askFontconfigItself(const char* family, double pixelSize, const std::string& file = {}) {
    return askAsTheToolkitDoes(family, pixelSize, file, fontconfigSubstitute, fontconfigMatch);
}

// What fontconfig itself answers a match, and what the program answers, are the same.
void expectTheSameMatch(FcConfig* config, FcPattern* pattern) {
    FcResult own = FcResultNoMatch;
    FcResult given = FcResultNoMatch;
    FcPattern* itself = fontconfigMatch(config, pattern, &own);
    FcPattern* answer = FcFontMatch(config, pattern, &given);
    ASSERT_NE(itself, nullptr);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(valuesAndBindings(answer), valuesAndBindings(itself));
    EXPECT_EQ(given, own);
    FcPatternDestroy(itself);
    FcPatternDestroy(answer);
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
    const std::string file = someFontFile();
    Asked first = askAsTheToolkitDoes("sans-serif", 24, file);
    const FontconfigAnswerCounts substitutedBefore = substituteAnswers();
    const FontconfigMatchCounts matchedBefore = matchAnswers();
    Asked again = askAsTheToolkitDoes("sans-serif", 24, file);
    EXPECT_EQ(substituteAnswers().fromMemory, substitutedBefore.fromMemory + 1);
    EXPECT_EQ(matchAnswers().narrowed, matchedBefore.narrowed + 1);

    Asked itself = askFontconfigItself("sans-serif", 24, file);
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
        Asked asked = askAsTheToolkitDoes(other.family, other.pixelSize);
        EXPECT_EQ(substituteAnswers().fromMemory, substitutedBefore);
        Asked itself = askFontconfigItself(other.family, other.pixelSize);
        EXPECT_EQ(valuesAndBindings(asked.completed), valuesAndBindings(itself.completed));
        EXPECT_EQ(valuesAndBindings(asked.match), valuesAndBindings(itself.match));
        forget(asked);
        forget(itself);
    }
    forget(known);
}

// The toolkit's question names the face's file: the match over that file's fonts is fontconfig's own, for
// faces of every kind installed, at sizes from small to large, and with the toolkit's completion or without.
TEST_F(FontconfigAnswersTest, AMatchForOneFileIsFontconfigsOwn) {
    const std::vector<Face> faces = installedFaces();
    const std::size_t step = faces.size() / 8 + 1;
    for (std::size_t f = 0; f < faces.size(); f += step) {
        for (const double pixelSize : {9.0, 16.0, 27.0}) {
            SCOPED_TRACE(faces[f].family + " " + faces[f].file + " " + std::to_string(pixelSize));
            const int narrowedBefore = matchAnswers().narrowed;
            Asked asked = askAsTheToolkitDoes(faces[f].family.c_str(), pixelSize, faces[f].file);
            EXPECT_EQ(matchAnswers().narrowed, narrowedBefore + 1);
            Asked itself = askFontconfigItself(faces[f].family.c_str(), pixelSize, faces[f].file);
            ASSERT_NE(asked.match, nullptr);
            ASSERT_NE(itself.match, nullptr);
            EXPECT_EQ(valuesAndBindings(asked.match), valuesAndBindings(itself.match));
            EXPECT_EQ(asked.result, itself.result);
            FcPattern* bare = question(faces[f].family.c_str(), pixelSize, faces[f].file);
            expectTheSameMatch(nullptr, bare);
            FcPatternDestroy(bare);
            forget(asked);
            forget(itself);
        }
    }
}

// A file no font has, and a question with two files, are matched by fontconfig over every font.
TEST_F(FontconfigAnswersTest, WithoutOneKnownFileEveryFontIsMatched) {
    FcPattern* nowhere = question("sans-serif", 15, "/nowhere/such-a-face.ttf");
    FcDefaultSubstitute(nowhere);
    FcPattern* two = question("sans-serif", 15, someFontFile());
    FcPatternAddString(two, FC_FILE, reinterpret_cast<const FcChar8*>("/nowhere/such-a-face.ttf"));
    FcDefaultSubstitute(two);
    const int narrowedBefore = matchAnswers().narrowed;
    expectTheSameMatch(nullptr, nowhere);
    expectTheSameMatch(nullptr, two);
    EXPECT_EQ(matchAnswers().narrowed, narrowedBefore);
    FcPatternDestroy(nowhere);
    FcPatternDestroy(two);
}

// A font added by the application counts as fontconfig counts it: the same file added again ties with the
// system's face and loses to it by order; a face with no file at all ranks with the file's own faces, and
// wins on the family the question names.
TEST_F(FontconfigAnswersTest, FontsAddedAreMatchedAsFontconfigMatchesThem) {
    const std::vector<Face> faces = installedFaces();
    ASSERT_FALSE(faces.empty());
    const Face& asked = faces.front();
    FcConfig* config = FcInitLoadConfigAndFonts();
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(asked.file.c_str())));
    FcPattern* sameFile = question(asked.family.c_str(), 21, asked.file);
    FcDefaultSubstitute(sameFile);
    expectTheSameMatch(config, sameFile);

    // The same face again with another family and no file, as a font made in memory has.
    FcFontSet* added = FcConfigGetFonts(config, FcSetApplication);
    ASSERT_NE(added, nullptr);
    FcResult result = FcResultNoMatch;
    FcPattern* fileless = fontconfigMatch(config, sameFile, &result);
    ASSERT_NE(fileless, nullptr);
    FcPatternDel(fileless, FC_FILE);
    FcPatternDel(fileless, FC_FAMILY);
    FcPatternAddString(fileless, FC_FAMILY, reinterpret_cast<const FcChar8*>("Ayatile Fileless Test Face"));
    ASSERT_TRUE(FcFontSetAdd(added, fileless));
    FcPattern* byFamily = question("Ayatile Fileless Test Face", 21, asked.file);
    FcDefaultSubstitute(byFamily);
    expectTheSameMatch(config, byFamily);
    FcResult found = FcResultNoMatch;
    FcPattern* answer = FcFontMatch(config, byFamily, &found);
    ASSERT_NE(answer, nullptr);
    FcChar8* family = nullptr;
    ASSERT_EQ(FcPatternGetString(answer, FC_FAMILY, 0, &family), FcResultMatch);
    EXPECT_STREQ(reinterpret_cast<const char*>(family), "Ayatile Fileless Test Face");

    FcPatternDestroy(answer);
    FcPatternDestroy(byFamily);
    FcPatternDestroy(sameFile);
    FcConfigDestroy(config);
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
