/*
 * Recognises US and Canadian region codes and turns region names into codes by searching fixed
 * tables. Canadian codes come from the provinces table plus a list of territories. The functions
 * trim the value before they search, but treat case differently: the country and name lookups
 * convert to upper case first, while the code check compares the text as it is.
 */
#include "tessellib/states.h"

#include <algorithm>
#include <span>

#include "tessellib/values.h"

namespace korvel {
namespace {

struct Region {
    QStringView code;
    QStringView name;
};

// clang-format off
constexpr Region kStates[] = {
    {u"AL", u"ALABAMA"}, {u"AK", u"ALASKA"}, {u"AZ", u"ARIZONA"},
    {u"AR", u"ARKANSAS"}, {u"CA", u"CALIFORNIA"}, {u"CO", u"COLORADO"},
    {u"CT", u"CONNECTICUT"}, {u"DE", u"DELAWARE"}, {u"FL", u"FLORIDA"},
    {u"GA", u"GEORGIA"}, {u"HI", u"HAWAII"}, {u"ID", u"IDAHO"},
    {u"IL", u"ILLINOIS"}, {u"IN", u"INDIANA"}, {u"IA", u"IOWA"},
    {u"KS", u"KANSAS"}, {u"KY", u"KENTUCKY"}, {u"LA", u"LOUISIANA"},
    {u"ME", u"MAINE"}, {u"MD", u"MARYLAND"}, {u"MA", u"MASSACHUSETTS"},
    {u"MI", u"MICHIGAN"}, {u"MN", u"MINNESOTA"}, {u"MS", u"MISSISSIPPI"},
    {u"MO", u"MISSOURI"}, {u"MT", u"MONTANA"}, {u"NE", u"NEBRASKA"},
    {u"NV", u"NEVADA"}, {u"NH", u"NEW HAMPSHIRE"}, {u"NJ", u"NEW JERSEY"},
    {u"NM", u"NEW MEXICO"}, {u"NY", u"NEW YORK"}, {u"NC", u"NORTH CAROLINA"},
    {u"ND", u"NORTH DAKOTA"}, {u"OH", u"OHIO"}, {u"OK", u"OKLAHOMA"},
    {u"OR", u"OREGON"}, {u"PA", u"PENNSYLVANIA"}, {u"RI", u"RHODE ISLAND"},
    {u"SC", u"SOUTH CAROLINA"}, {u"SD", u"SOUTH DAKOTA"}, {u"TN", u"TENNESSEE"},
    {u"TX", u"TEXAS"}, {u"UT", u"UTAH"}, {u"VT", u"VERMONT"},
    {u"VA", u"VIRGINIA"}, {u"WA", u"WASHINGTON"}, {u"WV", u"WEST VIRGINIA"},
    {u"WI", u"WISCONSIN"}, {u"WY", u"WYOMING"}, {u"DC", u"DISTRICT OF COLUMBIA"},
};
// NL stands twice so that either name finds the code; searches by code just need one hit.
constexpr Region kProvinces[] = {
    {u"AB", u"ALBERTA"}, {u"BC", u"BRITISH COLUMBIA"}, {u"MB", u"MANITOBA"},
    {u"NB", u"NEW BRUNSWICK"}, {u"NL", u"NEWFOUNDLAND"}, {u"NL", u"NEWFOUNDLAND AND LABRADOR"},
    {u"NS", u"NOVA SCOTIA"}, {u"ON", u"ONTARIO"}, {u"PE", u"PRINCE EDWARD ISLAND"},
    {u"QC", u"QUEBEC"}, {u"SK", u"SASKATCHEWAN"},
};
// clang-format on
constexpr QStringView kTerritories[] = {u"NT", u"NU", u"YT"};

// The territories have codes but no names here, so `StateNameToCode` cannot translate them.
bool IsCanadian(QStringView code) {
    return std::ranges::count(kProvinces, code, &Region::code) > 0 || std::ranges::count(kTerritories, code) > 0;
}

}  // namespace

bool IsUSStateCode(const Value& code) {
    const QString text = VarToStrTrim(code);
    // "ny" fails here because the text is not converted to upper case, while " NY" passes once
    // trimmed.
    return std::ranges::count(kStates, QStringView(text), &Region::code) > 0 || IsCanadian(text);
}

// Whatever is not a Canadian code counts as "US", an empty value or a misspelling included.
QString CountryOfState(const Value& code) {
    // A province typed in small letters is no less in Canada.
    return IsCanadian(VarToStrTrim(code).toUpper()) ? "CAN" : "US";
}

QString StateNameToCode(const Value& name) {
    const QString text = VarToStrTrim(name).toUpper();
    // Spans give the two arrays, which differ in length, one type to loop over.
    for (const auto regions : {std::span<const Region>(kStates), std::span<const Region>(kProvinces)}) {
        if (const auto found = std::ranges::find(regions, QStringView(text), &Region::name); found != regions.end())
            return found->code.toString();
    }
    return text;
}

}  // namespace korvel
