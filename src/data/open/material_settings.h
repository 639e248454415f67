// The codes that the rules treat specially, as the catalogue names them: `db.Material()`.
#pragma once

#include <QStringList>

namespace korvel {

class Catalogue;
class Row;

struct MaterialSettings {
    int startMatlAdminVersion = 0;  ///< The first data version of this run; the current one is in `ProgramInfo`.
    int matlLocationsVersion = 0;

    QString finishNoShow;  ///< Reports and labels leave this finish off.
    QString noFittingAbbr;

    QString lineEndop1;
    QString lineEndopOther;
    QString nippleEndop;
    QString nippleEndopGrvd;
    QString nippleEndopGrvdAssigned;  ///< Grooved nipples of six inches and less.
    QString plainEndop = "P";

    QString nippleAbbr;
    QString nippleAbbrImport;
    QString nippleAbbrSch80;
    QString nippleAbbrGrv;
    QString nippleAbbrGrvAssigned;
    QString nippleCloseAbbr;
    QString nippleCloseAbbrImport;
    QString nippleCloseAbbrSch80;
    QString grvNippleMinLength = "1.5";  ///< Inches.

    // Protectors for open ends, for shipping and for coating.
    QString plasticThreadEndShip;
    QString plasticThreadEndCoat;
    QString plasticPlainEndShip;
    QString plasticPlainEndCoat;
    QString plasticGroovedEndShip;
    QString plasticGroovedEndCoat;
    QString plasticThreadOutletShip;
    QString plasticThreadOutletCoat;
    QString plasticGrooveOutletShip;
    QString plasticGrooveOutletCoat;

    // The pipe codes of groups that hold no pipe.
    QString pipeCodeLoosePicks = "LOOSE PICKS";
    QString pipeCodeLooseOnly = "LOOSE ONLY";
    QString pipeCodeExtraItems = "EXTRA ITEMS";

    QString screwedGroupPN;
    QString screwedGroupName;
    QString endOpGroup;
    QString assemblyGroupPN;
    QString miscGroupPN;
    QString defaultOutletGroupPN;

    QString slipOnFlngKind;
    QString slipOnFlngOutlet;
    QString mechTeeKind;
    QString castIronKindPN;
    QString ductileKindPN;
    QString importCastKindPN;
    QString miKindPN;
    QString importMIKindPN;
    QString forgeSteelKindPN;
    QString aarKindPN;
    QString stainlessKindPN;
    QString pipeStandKindPN;

    QString defaultWarehouse;

    /// For `AbbrFilter`.
    QStringList NippleAbbrs() const {
        return {nippleAbbr,      nippleAbbrImport,      nippleAbbrSch80,     nippleAbbrGrv, nippleAbbrGrvAssigned,
                nippleCloseAbbr, nippleCloseAbbrImport, nippleCloseAbbrSch80};
    }
    QString NippleAbbrSQL() const;
};

/// Takes the settings from the catalogue's System row and tables. A code whose row is not found keeps its value.
void ReadMaterialSettings(MaterialSettings& settings, const Row& system, const Catalogue& tables);

}  // namespace korvel
