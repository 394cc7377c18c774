#include "app/desktop/FontconfigAnswers.h"

#ifdef AYATILE_HAVE_FONTCONFIG

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <vector>

#include "app/desktop/LibraryFunction.h"

namespace ayatile::app {

namespace {

// A question as remembered: the hash tells most other questions apart at once.
struct Question {
    FcPattern* pattern;
    FcChar32 hash;
};

// Each remembered answer holds a reference to its configuration, so that no later configuration can take
// its place in memory and pass for it.
struct Substitution {
    FcConfig* config;
    FcMatchKind kind;
    Question question;
    FcPattern* answer;
    FcBool done;
};

struct Memory {
    std::mutex mutex;
    bool kept = false;
    std::vector<Substitution> substitutions;
    FontconfigAnswerCounts substituteCounts;
    FontconfigMatchCounts matchCounts;
};

// Never destroyed: the toolkit may still ask while the process ends.
Memory& memory() {
    static auto* const theMemory = new Memory;
    return *theMemory;
}

// fontconfig's own definition, the one this program's stands in front of: the next one after it.
template <typename Function>
Function fontconfigsOwn(const char* name) {
    Function function = nullptr;
    bindFunction(RTLD_NEXT, name, function);
    return function;
}

using SubstituteFunction = FcBool (*)(FcConfig*, FcPattern*, FcMatchKind);
using MatchFunction = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);

// Calls `visit` with an iterator at each object of `pattern` in turn. (An iterator stepped past the last
// object still reads as valid: the step's own result tells the end.)
template <typename Visit>
void forEachObject(const FcPattern* pattern, Visit visit) {
    FcPatternIter it;
    FcPatternIterStart(pattern, &it);
    if (!FcPatternIterIsValid(pattern, &it)) {
        return;
    }
    do {
        visit(it);
    } while (FcPatternIterNext(pattern, &it));
}

struct Value {
    FcValue value;
    FcValueBinding binding;
};

Value valueAt(const FcPattern* pattern, FcPatternIter& it, int i) {
    Value v{{}, FcValueBindingSame};
    if (FcPatternIterGetValue(pattern, &it, i, &v.value, &v.binding) != FcResultMatch) {
        v.value.type = FcTypeVoid;
    }
    return v;
}

// Whether two patterns that hold the same values (FcPatternEqual) bind each of them the same way: a binding
// decides how strongly a value asks to be matched, so it is part of the question. Objects are kept sorted,
// so the same objects come in the same order.
bool sameBindings(const FcPattern* a, const FcPattern* b) {
    FcPatternIter ib;
    FcPatternIterStart(b, &ib);
    bool same = true;
    forEachObject(a, [&](FcPatternIter& ia) {
        const int count = FcPatternIterValueCount(a, &ia);
        for (int i = 0; same && i < count; ++i) {
            same = valueAt(a, ia, i).binding == valueAt(b, ib, i).binding;
        }
        FcPatternIterNext(b, &ib);
    });
    return same;
}

Question questionOf(const FcPattern* pattern) {
    return {FcPatternDuplicate(pattern), FcPatternHash(pattern)};
}

bool isAsked(const Question& known, const FcPattern* pattern, FcChar32 hash) {
    return known.hash == hash && FcPatternEqual(known.pattern, pattern) &&
           sameBindings(known.pattern, pattern);
}

// Turns `pattern` into a copy of `answer`, value by value in their order, each with its binding. A
// substitution leaves every value bound strongly or weakly (a rule's "same" takes the binding of the value
// it matched), the two bindings a value can be given from outside.
void rewriteAs(FcPattern* pattern, const FcPattern* answer) {
    std::vector<const char*> objects;
    forEachObject(pattern, [&](FcPatternIter& it) {
        objects.push_back(FcPatternIterGetObject(pattern, &it));  // fontconfig's own names, never freed
    });
    for (const char* object : objects) {
        FcPatternDel(pattern, object);
    }
    forEachObject(answer, [&](FcPatternIter& it) {
        const char* object = FcPatternIterGetObject(answer, &it);
        const int count = FcPatternIterValueCount(answer, &it);
        for (int i = 0; i < count; ++i) {
            const Value v = valueAt(answer, it, i);
            if (v.binding == FcValueBindingWeak) {
                FcPatternAddWeak(pattern, object, v.value, FcTrue);
            } else {
                FcPatternAdd(pattern, object, v.value, FcTrue);
            }
        }
    });
}

// The one file a question names, or null where it names none or several.
const FcChar8* fileAskedFor(const FcPattern* pattern) {
    FcChar8* file = nullptr;
    FcChar8* another = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(pattern, FC_FILE, 1, &another) != FcResultNoId) {
        return nullptr;
    }
    return file;
}

// Whether a font can rank with the file's own faces on the file: it is one of them, it has no file
// (fontconfig scores an object a font lacks as matched), or its file is not text, which is left to
// fontconfig to judge.
bool mayBeTheFile(const FcPattern* font, const FcChar8* file) {
    for (int i = 0;; ++i) {
        FcChar8* own = nullptr;
        switch (FcPatternGetString(font, FC_FILE, i, &own)) {
            case FcResultMatch:
                if (FcStrCmp(own, file) == 0) {
                    return true;
                }
                break;
            case FcResultNoId:  // past its last file
                return false;
            default:
                return true;
        }
    }
}

// The fonts of `config` that may answer a question for `file`, the system's first and the application's
// after them, each in its order: the order fontconfig goes through them and breaks ties by.
std::vector<FcPattern*> fontsThatMayBe(FcConfig* config, const FcChar8* file) {
    std::vector<FcPattern*> fonts;
    for (const FcSetName name : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* set = FcConfigGetFonts(config, name);
        for (int f = 0; set != nullptr && f < set->nfont; ++f) {
            if (mayBeTheFile(set->fonts[f], file)) {
                fonts.push_back(set->fonts[f]);
            }
        }
    }
    return fonts;
}

// Whether a question is to be answered from memory (answers are kept, and the question is one), counted
// as asked if so. fontconfig itself is never called with the lock held.
bool countAsked(Memory& m, bool answerable, FontconfigAnswerCounts& counts) {
    const std::scoped_lock lock(m.mutex);
    if (!m.kept || !answerable) {
        return false;
    }
    ++counts.asked;
    return true;
}

}  // namespace

void keepFontconfigAnswers() {
    Memory& m = memory();
    const std::scoped_lock lock(m.mutex);
    m.kept = true;
}

FontconfigAnswerCounts substituteAnswers() {
    Memory& m = memory();
    const std::scoped_lock lock(m.mutex);
    return m.substituteCounts;
}

FontconfigMatchCounts matchAnswers() {
    Memory& m = memory();
    const std::scoped_lock lock(m.mutex);
    return m.matchCounts;
}

}  // namespace ayatile::app

using ayatile::app::Memory;
using ayatile::app::Substitution;

// These two stand in front of fontconfig's own for the whole process, the toolkit's calls included: a
// program's own definitions come first when the dynamic linker binds a library's calls.
extern "C" FcBool FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind) {
    static const auto fontconfig =
        ayatile::app::fontconfigsOwn<ayatile::app::SubstituteFunction>("FcConfigSubstitute");
    if (fontconfig == nullptr) {
        return FcFalse;
    }
    Memory& m = ayatile::app::memory();
    if (!ayatile::app::countAsked(m, pattern != nullptr, m.substituteCounts)) {
        return fontconfig(config, pattern, kind);
    }
    FcConfig* resolved = FcConfigReference(config);
    if (resolved == nullptr) {
        return fontconfig(config, pattern, kind);
    }
    const FcChar32 hash = FcPatternHash(pattern);
    {
        const std::scoped_lock lock(m.mutex);
        for (const Substitution& known : m.substitutions) {
            if (known.config == resolved && known.kind == kind &&
                ayatile::app::isAsked(known.question, pattern, hash)) {
                ++m.substituteCounts.fromMemory;
                ayatile::app::rewriteAs(pattern, known.answer);
                FcConfigDestroy(resolved);
                return known.done;
            }
        }
    }
    const ayatile::app::Question question = ayatile::app::questionOf(pattern);
    const FcBool done = fontconfig(resolved, pattern, kind);
    FcPattern* answer = question.pattern != nullptr ? FcPatternDuplicate(pattern) : nullptr;
    if (answer == nullptr) {
        if (question.pattern != nullptr) {
            FcPatternDestroy(question.pattern);
        }
        FcConfigDestroy(resolved);
        return done;
    }
    const std::scoped_lock lock(m.mutex);
    m.substitutions.push_back({resolved, kind, question, answer, done});
    return done;
}

// fontconfig ranks every font by the file before anything else, and a font of the file asked for (or one
// with no file) always ranks above one of another file. So the fonts of other files are left out before
// matching: the same font wins, with the same scores, and the answer is the one fontconfig would give. (The
// one difference: a font of another file whose values fontconfig could not compare with the question's
// would make fontconfig fail the whole match; here that font is never compared.)
extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    static const auto fontconfig = ayatile::app::fontconfigsOwn<ayatile::app::MatchFunction>("FcFontMatch");
    if (fontconfig == nullptr) {
        if (result != nullptr) {
            *result = FcResultNoMatch;
        }
        return nullptr;
    }
    const FcChar8* file =
        pattern != nullptr && result != nullptr ? ayatile::app::fileAskedFor(pattern) : nullptr;
    FcConfig* resolved = file != nullptr ? FcConfigReference(config) : nullptr;
    if (resolved == nullptr) {
        return fontconfig(config, pattern, result);
    }
    std::vector<FcPattern*> fonts = ayatile::app::fontsThatMayBe(resolved, file);
    Memory& m = ayatile::app::memory();
    {
        const std::scoped_lock lock(m.mutex);
        ++m.matchCounts.asked;
        if (!fonts.empty()) {
            ++m.matchCounts.narrowed;
        }
    }
    FcPattern* answer = nullptr;
    if (fonts.empty()) {
        answer = fontconfig(resolved, pattern, result);
    } else {
        const int count = static_cast<int>(fonts.size());
        FcFontSet narrowed{count, count, fonts.data()};
        FcFontSet* sets[] = {&narrowed};
        answer = FcFontSetMatch(resolved, sets, 1, pattern, result);
    }
    FcConfigDestroy(resolved);
    return answer;
}

#else

namespace ayatile::app {

void keepFontconfigAnswers() {}

FontconfigAnswerCounts substituteAnswers() {
    return {};
}

FontconfigMatchCounts matchAnswers() {
    return {};
}

}  // namespace ayatile::app

#endif
