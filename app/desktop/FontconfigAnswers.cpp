#include "app/desktop/FontconfigAnswers.h"

#ifdef AYATILE_HAVE_FONTCONFIG

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <vector>

#include "app/desktop/LibraryFunction.h"

namespace ayatile::app {

namespace {

// Which fonts a configuration matches over: fonts added to it or taken from it change the answers.
struct FontSets {
    const FcFontSet* system = nullptr;
    int systemCount = 0;
    const FcFontSet* application = nullptr;
    int applicationCount = 0;

    bool operator==(const FontSets&) const = default;
};

FontSets fontSetsOf(FcConfig* config) {
    FontSets sets;
    sets.system = FcConfigGetFonts(config, FcSetSystem);
    sets.systemCount = sets.system != nullptr ? sets.system->nfont : 0;
    sets.application = FcConfigGetFonts(config, FcSetApplication);
    sets.applicationCount = sets.application != nullptr ? sets.application->nfont : 0;
    return sets;
}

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

struct Match {
    FcConfig* config;
    FontSets fonts;
    Question question;
    FcPattern* answer;  // null where fontconfig found nothing
    FcResult result;
};

struct Memory {
    std::mutex mutex;
    bool kept = false;
    std::vector<Substitution> substitutions;
    std::vector<Match> matches;
    FontconfigAnswerCounts substituteCounts;
    FontconfigAnswerCounts matchCounts;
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

// Whether two patterns hold the same values in the same order with the same bindings: a binding decides
// how strongly a value asks to be matched, so it is part of the question. Objects are kept sorted, so the
// same objects come in the same order.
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

// Whether a question is to be answered from memory (answers are kept, and the question is one), counted
// as asked if so. fontconfig itself is never called with the lock held.
bool countAsked(Memory& m, bool answerable, FontconfigAnswerCounts& counts) {
    const std::lock_guard lock(m.mutex);
    if (!m.kept || !answerable) {
        return false;
    }
    ++counts.asked;
    return true;
}

}  // namespace

void keepFontconfigAnswers() {
    Memory& m = memory();
    const std::lock_guard lock(m.mutex);
    m.kept = true;
}

FontconfigAnswerCounts substituteAnswers() {
    Memory& m = memory();
    const std::lock_guard lock(m.mutex);
    return m.substituteCounts;
}

FontconfigAnswerCounts matchAnswers() {
    Memory& m = memory();
    const std::lock_guard lock(m.mutex);
    return m.matchCounts;
}

}  // namespace ayatile::app

using ayatile::app::Match;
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
        const std::lock_guard lock(m.mutex);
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
    const std::lock_guard lock(m.mutex);
    m.substitutions.push_back({resolved, kind, question, answer, done});
    return done;
}

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    static const auto fontconfig = ayatile::app::fontconfigsOwn<ayatile::app::MatchFunction>("FcFontMatch");
    if (fontconfig == nullptr) {
        if (result != nullptr) {
            *result = FcResultNoMatch;
        }
        return nullptr;
    }
    Memory& m = ayatile::app::memory();
    if (!ayatile::app::countAsked(m, pattern != nullptr && result != nullptr, m.matchCounts)) {
        return fontconfig(config, pattern, result);
    }
    FcConfig* resolved = FcConfigReference(config);
    if (resolved == nullptr) {
        return fontconfig(config, pattern, result);
    }
    const ayatile::app::FontSets fonts = ayatile::app::fontSetsOf(resolved);
    const FcChar32 hash = FcPatternHash(pattern);
    {
        const std::lock_guard lock(m.mutex);
        for (const Match& known : m.matches) {
            if (known.config == resolved && known.fonts == fonts &&
                ayatile::app::isAsked(known.question, pattern, hash)) {
                ++m.matchCounts.fromMemory;
                FcConfigDestroy(resolved);
                *result = known.result;
                // The caller owns what it is given, and may change it: it gets a copy of its own.
                return known.answer != nullptr ? FcPatternDuplicate(known.answer) : nullptr;
            }
        }
    }
    const ayatile::app::Question question = ayatile::app::questionOf(pattern);
    FcPattern* answer = fontconfig(resolved, pattern, result);
    FcPattern* kept = answer != nullptr ? FcPatternDuplicate(answer) : nullptr;
    if (question.pattern == nullptr || (answer != nullptr && kept == nullptr)) {
        if (question.pattern != nullptr) {
            FcPatternDestroy(question.pattern);
        }
        if (kept != nullptr) {
            FcPatternDestroy(kept);
        }
        FcConfigDestroy(resolved);
        return answer;
    }
    const std::lock_guard lock(m.mutex);
    m.matches.push_back({resolved, fonts, question, kept, *result});
    return answer;
}

#else

namespace ayatile::app {

void keepFontconfigAnswers() {}

FontconfigAnswerCounts substituteAnswers() {
    return {};
}

FontconfigAnswerCounts matchAnswers() {
    return {};
}

}  // namespace ayatile::app

#endif
