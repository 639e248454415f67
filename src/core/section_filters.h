// Which lines each section of the reports and labels takes. As in a query, a comparison with Null fails.
#pragma once

#include <QStringList>

#include "core/sec_type.h"

namespace korvel {

class Row;

struct SectionSettings {
    bool rodAbbrIsHanger = false;   ///< Report option.
    bool nippleIfMainSize = false;  ///< Report option.
    double weldSize = 2.5;          ///< From the job header.
    bool hangerAsLoose = false;     ///< From the job header.
    QString noFittingAbbr = {};     ///< From the catalogue.
};

enum class FabbedNipples { Exclude, Include };

bool IsSecType(const Row& line, SecType type);
inline bool SecTypePipe(const Row& line) {
    return IsSecType(line, SecType::LinePipe);
}
inline bool SecType2(const Row& line) {
    return IsSecType(line, SecType::Nipple);
}
inline bool SecType3(const Row& line) {
    return IsSecType(line, SecType::WeldedPiece);
}
inline bool SecType7(const Row& line) {
    return IsSecType(line, SecType::ByTheFoot);
}
inline bool SecType12(const Row& line) {
    return IsSecType(line, SecType::LooseGroovedNipple);
}
inline bool SecType13(const Row& line) {
    return IsSecType(line, SecType::VorletDrop);
}
inline bool SecType2Or12(const Row& line) {
    return SecType2(line) || SecType12(line);
}
inline bool SecType1Or2Or12(const Row& line) {
    return SecTypePipe(line) || SecType2Or12(line);
}

/// Mains; the second also takes welded pieces. Fabricated nipples count from the weld size up.
bool SecType4Filter(const Row& line, FabbedNipples nipples, const SectionSettings& settings);
bool SecType3Or4Filter(const Row& line, FabbedNipples nipples, const SectionSettings& settings);
/// Loose material.
bool SecType5Filter(const Row& line, const SectionSettings& settings);
/// Hangers, and material sold by the foot.
bool SecType6Or7Filter(const Row& line, const SectionSettings& settings);
/// Assemblies without pipe.
bool HangerAssemblyFilter(const Row& line);
/// Fittings on a cut piece that are neither made on nor welded, and unattached welds without a length.
bool CutInchesFilter(const Row& line, const SectionSettings& settings);
/// With `include`, lines that have one of the catalogue's nipple abbreviations; without, the others.
bool AbbrFilter(const Row& line, bool include, const QStringList& nippleAbbrs);

/// The same conditions as SQL, for asking whether a job has such lines without reading them.
QString SqlSecType2();
QString SqlSecType5Filter(const SectionSettings& settings);
QString SqlSecType6Or7Filter(const SectionSettings& settings);
QString SqlHangerAssemblyFilter();
QString SqlAbbrFilter(bool include, const QStringList& nippleAbbrs);
/// Lines that no pipe carries out of the shop: all but the fittings combined onto a pipe that the labour pass lists
/// with it, a made-on one always and a grooved one unless grooved fittings ship loose.
QString SqlNotCarriedByAPipe(bool groovedFitAsLoose);

}  // namespace korvel
