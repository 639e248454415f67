// What an installation sets for all its users, in "Korvel.ini" beside the program.
#pragma once

#include <QString>

namespace korvel {

struct Context;

/// An address that is empty, as they are when shipped, is never contacted.
struct SiteSettings {
    QString companyName;  ///< Heads the load sheet.
    QString developerName;
    QString testSendTo;  ///< In developer mode, jobs are mailed to these two in place of the plant.
    QString testSendToCC;
    QString supportEmail;
    QString supportWebAddress;
    QString webSite;
    QString locationsWebPage;  ///< The list of the maker's branches.
    QString downloadSite;
    QString updateHost;
    QString alternateUpdateHost;
    QString trackingHost;
    QString trackingKey = "7c1e0d42-9b3a-4f6e-a5d8-e21f4c90b7a3";  ///< For a user who has none of his own.
    QString mapHost;
    QString smtpRelay;
    QString mailDomain;       ///< "@example.com": where a user with a role may send jobs.
    QString quoteUrl;         ///< Where the XML quote goes.
    QString quoteTestUrl;     ///< Fetched in developer mode in place of posting a quote.
    QString quoteNamespace;   ///< The ordering service bus's own XML namespace.
    QString quoteAccount;     ///< The supplier named in a quote from a location that the branch list lacks.
    int quoteTimeLimit = 60;  ///< Seconds that a post of the quote may take, its answer included.
    QString developerSqlServer;
    QString developerSqlPassword;
    QString excludedSqlServers;  ///< Parts of names, with commas. A branch that quotes on one keeps its own servers.
    QString hlfPassword = "OtterPlum1986";     ///< That of every project database of the design program.
    QString masterDbProPassword = "tu418";     ///< That of the stock-list program's parts database.
    QString kvdbPassword = "gostn";            ///< That of the link file between the CAD parts catalogue and ours.
    QString partsCataloguePassword = "wrakl";  ///< That of the CAD program's parts catalogue.

    QString adminPasswordHash;
    QString managerPasswordHash;
};

/// A role password that was typed into the file in clear is replaced there by its hash.
void LoadSiteSettings(const Context& context);

}  // namespace korvel
