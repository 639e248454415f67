#include "core/site_settings.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/options/option_table.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/secrets.h"

namespace korvel {
namespace {

std::vector<Option> SiteRows(SiteSettings& site) {
    return {
        {"CompanyName", &site.companyName},
        {"DeveloperName", &site.developerName},
        {"TestSendTo", &site.testSendTo},
        {"TestSendToCC", &site.testSendToCC},
        {"SupportEmail", &site.supportEmail},
        {"SupportWebAddress", &site.supportWebAddress},
        {"WebSite", &site.webSite},
        {"LocationsWebPage", &site.locationsWebPage},
        {"DownloadSite", &site.downloadSite},
        {"UpdateHost", &site.updateHost},
        {"AlternateUpdateHost", &site.alternateUpdateHost},
        {"TrackingHost", &site.trackingHost},
        {"TrackingKey", &site.trackingKey},
        {"MapHost", &site.mapHost},
        {"SmtpRelay", &site.smtpRelay},
        {"MailDomain", &site.mailDomain},
        {"QuoteUrl", &site.quoteUrl},
        {"QuoteTestUrl", &site.quoteTestUrl},
        {"QuoteNamespace", &site.quoteNamespace},
        {"QuoteAccount", &site.quoteAccount},
        {"QuoteTimeLimit", &site.quoteTimeLimit},
        {"DeveloperSqlServer", &site.developerSqlServer},
        {"DeveloperSqlPassword", &site.developerSqlPassword},
        {"ExcludedSqlServers", &site.excludedSqlServers},
        {"HlfPassword", &site.hlfPassword},
        {"MasterDbProPassword", &site.masterDbProPassword},
        {"KvdbPassword", &site.kvdbPassword},
        {"PartsCataloguePassword", &site.partsCataloguePassword},
    };
}

/// Answers whether any was in clear.
bool HashClearPasswords(const OptionTable& passwords) {
    bool hashed = false;
    for (const Option& option : passwords.options) {
        QString& password = *std::get<QString*>(option.member);
        if (!password.isEmpty() && !IsPasswordHash(password)) {
            password = HashPassword(password.toLower());
            hashed = true;
        }
    }
    return hashed;
}

}  // namespace

void LoadSiteSettings(const Context& context) {
    SiteSettings& site = context.site = {};
    try {
        IniFile file(context.folders.exeFolder + "Korvel.ini");
        OptionTable{"Site", SiteRows(site)}.Read(file);
        site.developerSqlPassword = context.secrets.Reveal(site.developerSqlPassword);

        const OptionTable passwords{"Passwords",
                                    {{"Admin", &site.adminPasswordHash}, {"Manager", &site.managerPasswordHash}}};
        passwords.Read(file);
        if (HashClearPasswords(passwords)) {
            passwords.Write(file);
            file.Save();
        }
    } catch (const FileError&) {
        // Most users of a shared installation may not write there. Jobs can be listed without the file.
    }
}

}  // namespace korvel
