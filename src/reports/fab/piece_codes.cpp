/*
 * Builds the text codes for one piece by walking its outlets from the start or from the far end.
 * Each outlet is added to an open code, which is completed when it holds the allowed number of
 * outlets or when the walk ends. Completing pads the outlet digits to a fixed width, appends
 * diameter and length where the rules ask for them, and opens the next code. The walk moves its
 * result out, so one object serves one piece.
 */
#include "reports/fab/piece_codes.h"

#include "core/label_codes.h"
#include "core/report_options.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr int kDigitsPerOutlet = 8;
constexpr int kFarLimit = 10;
/// An outlet this close to a pipe end is too near for the welder's clamp.
constexpr float kNearEnd = 6.01F;

class CodeWalk {
public:
    CodeWalk(const TModDB& db, const PieceCodeRules& rules, const Row& piece, bool branchLine)
        : db_(db), rules_(rules), piece_(piece), branchLine_(branchLine) {}

    std::vector<PieceCode> Walk(const std::vector<const Row*>& outlets) {
        // A piece without outlets still gets a code when the length is wanted: its outlet digits
        // are all zeros and its caption is Pipe.
        if (outlets.empty()) {
            if (rules_.withLength)
                Complete();
            return std::move(codes_);
        }
        const float length = PieceInches();
        // The far end is used only when the first outlet is near the start and the last is not
        // near the end. On 120 inches, outlets at 5 and 60 are coded from the far end, but outlets
        // at 5 and 115 from the start. This relies on the outlets being in order along the pipe.
        const bool far = rules_.fromFarEnd && Running(*outlets.front()) < kNearEnd &&
                         !(length - Running(*outlets.back()) <= kNearEnd);
        if (far)
            WalkFromFarEnd(outlets, length);
        else
            WalkFromStart(outlets);
        if (count_ > 0)
            Complete();
        return std::move(codes_);
    }

private:
    float PieceInches() const {
        return CloseNippleLength(piece_.Get(Line::Feet), piece_.Get(Line::sInch), rules_.fractionMode);
    }

    static float Running(const Row& outlet) {
        return static_cast<float>(FeetInchesTextToInches(outlet.Trimmed(Outlets::Running)));
    }

    void WalkFromStart(const std::vector<const Row*>& outlets) {
        for (const Row* outlet : outlets) {
            Add(*outlet, outlet->Trimmed(Outlets::Running), false);
            // Returning leaves the code open with `count_` above zero, and Walk completes it. With
            // five outlets per code and twelve outlets, the limit gives one code of five; without
            // it there are codes of 5, 5 and 2.
            if (pieceCount_ == rules_.outletsPerCode && rules_.limit10)
                return;
            if (count_ == rules_.outletsPerCode)
                Complete();
        }
    }

    void WalkFromFarEnd(const std::vector<const Row*>& outlets, float length) {
        // Walked in reverse, so that the positions measured from the far end still rise.
        for (auto outlet = outlets.rbegin(); outlet != outlets.rend(); ++outlet) {
            const QString position =
                DecimalSizeToFraction(InchesToFeetInchesText(length - Running(**outlet), rules_.fractionMode),
                                      rules_.showQuarter, rules_.fractionMode);
            Add(**outlet, position, true);
            if (pieceCount_ == kFarLimit && rules_.limit10)
                return;
            if (count_ == rules_.outletsPerCode)
                Complete();
        }
    }

    void Add(const Row& outlet, QString position, bool far) {
        // A single feet digit gets a leading space, so 5-3 takes the same width as 12-3.
        if (position.indexOf(u'-') == 1)
            position.prepend(u' ');
        CheckOutletSize(code_, db_.WeldOutlets().NapOutletOf(outlet, position, far), rules_.fractionMode);
        ++count_;
        ++pieceCount_;
    }

    QString LengthCode() const { return PrefixedCode(piece_[Line::Feet], piece_.Trimmed(Line::sInch)); }

    QString DiameterCode() const { return db_.Pipes().SizeWallCode(piece_); }

    void Complete() {
        // With room for 15 outlets, a branch line gets 15 * 8 + 7 = 127 zeros before its length.
        const int digits = rules_.outletsPerCode * kDigitsPerOutlet;
        QString text;
        if (branchLine_) {
            text = QString(rules_.branchLineOutlets * kDigitsPerOutlet + 7, u'0') + LengthCode();
        } else {
            // Pads or cuts to the exact width, so that the diameter and length start at the same
            // digit however many outlets there are.
            text = code_.outletCode.leftJustified(digits, u'0', true);
            if (rules_.withDiameter || rules_.withLength)
                text += DiameterCode();
            if (rules_.withLength)
                text += LengthCode() + "0";
        }
        // Eight leading zeros mean that the first outlet's place is empty.
        codes_.push_back({text.startsWith(QString(kDigitsPerOutlet, u'0')) ? "Pipe" : "Outlets", text});
        code_ = {};
        count_ = 0;
    }

    const TModDB& db_;
    const PieceCodeRules& rules_;
    const Row& piece_;
    const bool branchLine_;
    NapCode code_;
    int count_ = 0;
    // Runs over the whole piece for the limit, whereas `count_` restarts with each code.
    int pieceCount_ = 0;
    std::vector<PieceCode> codes_;
};

}  // namespace

PieceCodeRules PieceCodeRules::Of(const ReportOptions& options, FractionMode mode) {
    // The length is dropped unless QR codes are on, and this result also decides how many outlets
    // a code holds.
    const bool withLength = options.labelLBLNapQR && options.labelLBLNapQRPlusLength;
    return {.qrCodes = options.labelLBLNapQR,
            .withLength = withLength,
            .withDiameter = options.labelLBLNapAddDia,
            .outletsPerCode = options.labelLBLNapAddDia || withLength ? options.labelLBLNapAddDiaOutlets : 5,
            .branchLineOutlets = options.labelLBLNapAddDiaOutlets,
            .limit10 = options.labelLBLNaplimit10,
            .fromFarEnd = options.reverse6inchOutlet,
            .showQuarter = options.showQuarter,
            .fractionMode = mode};
}

std::vector<PieceCode> OutletCodesOf(const TModDB& db, const PieceCodeRules& rules, const Row& piece,
                                     const std::vector<const Row*>& outlets, bool branchLine) {
    return CodeWalk(db, rules, piece, branchLine).Walk(outlets);
}

}  // namespace korvel
