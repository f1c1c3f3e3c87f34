#include "runtime/value/look_alike.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>

#include <QHash>
#include <algorithm>
#include <memory>

#include "runtime/value/error.h"

namespace {

icu::UnicodeString unicode(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString qt(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Unified ideographs (U+4E00–U+9FFF) have no compatibility form, and ASCII none but its case.
bool is_stable(QChar c) {
    return c.unicode() < 0x80 || (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff);
}

// The radicals are Han too, but no input method gives them for a character: they come from text copied out of
// a PDF, as ⻩ for 黄 or ⻢ for 马, and are the character that they look like.
bool is_ours(char32_t c) {
    UErrorCode error = U_ZERO_ERROR;
    return c < 0x80 || (uscript_getScript(UChar32(c), &error) == USCRIPT_HAN &&
                        !u_hasBinaryProperty(UChar32(c), UCHAR_RADICAL));
}

enum class Kind { letter, digit, other };

Kind kind_of(char32_t c) {
    return u_isalpha(UChar32(c)) ? Kind::letter : u_isdigit(UChar32(c)) ? Kind::digit : Kind::other;
}

class Looks {
public:
    Looks() {
        UErrorCode error = U_ZERO_ERROR;
        compatible_ = icu::Normalizer2::getNFKCInstance(error);
        folded_ = icu::Normalizer2::getNFKCCasefoldInstance(error);
        checker_.reset(uspoof_open(&error));
        if (U_FAILURE(error)) throw Error(QString("ICU 的字形比较不能使用：") + u_errorName(error));
        for (char32_t c = 0x21; c < 0x7f; ++c) ours_[skeleton(QString(QChar(c)))] += QChar(c);
        // 一's skeleton is the katakana ー, which a hangul ㅡ and the dashes share: they are 一.
        ours_[skeleton("一")] += QString("一");
    }

    QString of(const QString& text) {
        if (std::all_of(text.begin(), text.end(), is_stable)) return folded(text);
        QString looks;
        for (const char32_t c : compatible(text).toUcs4())
            looks += is_ours(c) ? QString::fromUcs4(&c, 1) : of(c);
        return folded(looks);
    }

private:
    struct Closer {
        void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
    };

    QString compatible(const QString& text) const {
        UErrorCode error = U_ZERO_ERROR;
        return qt(compatible_->normalize(unicode(text), error));
    }

    QString folded(const QString& text) const {
        UErrorCode error = U_ZERO_ERROR;
        return qt(folded_->normalize(unicode(text), error));
    }

    QString skeleton(const QString& text) const {
        UErrorCode error = U_ZERO_ERROR;
        icu::UnicodeString skeleton;
        uspoof_getSkeletonUnicodeString(checker_.get(), 0, unicode(text), skeleton, &error);
        return U_FAILURE(error) ? text : qt(skeleton);
    }

    // A character of another script as the one of ours that looks like it. Its lower case may look like none
    // of ours where its capital does, as a Cyrillic к looks like ĸ and К like K: in a name that is compared
    // without regard to case, either is K.
    QString of(char32_t c) {
        if (const auto known = known_.find(c); known != known_.end()) return *known;
        QString looks = skeleton(QString::fromUcs4(&c, 1));
        if (!ours_.contains(looks)) {
            const auto upper = char32_t(u_toupper(UChar32(c)));
            if (const QString capital = skeleton(QString::fromUcs4(&upper, 1)); ours_.contains(capital))
                looks = capital;
        }
        if (const auto ours = ours_.find(looks); ours != ours_.end())
            looks = likeliest(c, *ours);
        else
            looks = with_letters_of_its_case(c, looks);
        known_.insert(c, looks);
        return looks;
    }

    // The skeleton of a letter with a mark is a letter and the mark: that letter as ours of the case of `c`,
    // so that Í is í, where the skeleton's I is l.
    QString with_letters_of_its_case(char32_t c, const QString& looks) const {
        QString cased;
        for (const char32_t part : looks.toUcs4()) {
            const QString one = QString::fromUcs4(&part, 1);
            const auto ours = ours_.find(one);
            cased += ours != ours_.end() && kind_of(part) == Kind::letter ? likeliest(c, *ours) : one;
        }
        return cased;
    }

    // Of several characters of ours that share a look, the one of the same kind, and of a letter, the same
    // case.
    static QString likeliest(char32_t c, const QString& ours) {
        const bool upper = u_isUUppercase(UChar32(c)), lower = u_isULowercase(UChar32(c));
        const auto kept = [](const QString& among, const auto& fits) {
            QString fitting;
            for (const QChar o : among)
                if (fits(o)) fitting += o;
            return fitting.isEmpty() ? among : fitting;
        };
        const QString same_kind = kept(ours, [&](QChar o) { return kind_of(o.unicode()) == kind_of(c); });
        const QString same_case = kept(
            same_kind, [&](QChar o) { return (!upper && !lower) || (upper ? o.isUpper() : o.isLower()); });
        return same_case.left(1);
    }

    const icu::Normalizer2* compatible_ = nullptr;
    const icu::Normalizer2* folded_ = nullptr;
    std::unique_ptr<USpoofChecker, Closer> checker_;
    QHash<QString, QString> ours_;  // ASCII by its skeleton: "O" is 0 and O, "l" is 1, I, l and |.
    QHash<char32_t, QString> known_;
};

}  // namespace

QString look_of(const QString& text) {
    thread_local Looks looks;
    return looks.of(text);
}
