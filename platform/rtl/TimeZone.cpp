/*
 * Turns wall-clock times of one zone into those of another and writes them with their UTC offset.
 * A conversion reads the source time as a civil second, finds its instant through cctz, and looks
 * that instant up in the target zone; inZone does this for the conversion, offset and ISO text
 * functions. An empty zone name means the workstation's zone, resolved in zoneNamed from
 * fixedZone, the one piece of shared state, under zoneMutex. The fiscal functions first map a
 * state to its zone and then use the same path.
 */
#include "platform/rtl/TimeZone.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/rtl/Exceptions.h"

namespace rtl {

namespace {

std::mutex zoneMutex;
std::string fixedZone;   // guarded by zoneMutex

// An empty name is resolved through fixedZone, then through the process's own zone. The recursion
// is one level deep, because it is entered only with a non-empty name.
cctz::time_zone zoneNamed(const std::string& name) {
    if (name.empty()) {
        std::string fixed;
        {
            // The inner scope frees the mutex before the zone is loaded, so a database read does
            // not hold up other threads. The name is copied because another thread may replace it
            // afterwards.
            std::lock_guard l(zoneMutex);
            fixed = fixedZone;
        }
        if (fixed.empty()) return cctz::local_time_zone();
        return zoneNamed(fixed);
    }
    cctz::time_zone tz;
    if (!cctz::load_time_zone(name, &tz)) throw ConvertError("'" + name + "' is not a known time zone");
    return tz;
}

// A DateTime split into its civil second and the milliseconds past it.
cctz::civil_second civil(DateTime d, int& ms) {
    int y, mo, da, h, mi, s;
    d.decodeDate(y, mo, da);
    d.decodeTime(h, mi, s, ms);
    return cctz::civil_second(y, mo, da, h, mi, s);
}

DateTime fromCivil(const cctz::civil_second& cs, int ms) {
    return DateTime::encode(int(cs.year()), cs.month(), cs.day(), cs.hour(), cs.minute(), cs.second(), ms);
}

using Instant = cctz::time_point<cctz::seconds>;

// The instant of a wall-clock time; a skipped or repeated time takes the offset before the change.
Instant instantOf(const cctz::time_zone& tz, const cctz::civil_second& cs) { return tz.lookup(cs).pre; }

// A time as the target zone shows it; offsetSeconds is the target's offset at that instant, not
// the source's.
struct Zoned {
    cctz::civil_second cs;
    int ms = 0;
    int offsetSeconds = 0;
};

Zoned inZone(DateTime local, const std::string& from, const std::string& to) {
    Zoned z;
    // civil fills z.ms here. cctz works in whole seconds, so the milliseconds go round the lookup
    // and reach the result unchanged.
    const Instant t = instantOf(zoneNamed(from), civil(local, z.ms));
    const auto al = zoneNamed(to).lookup(t);
    z.cs = al.cs;
    z.offsetSeconds = al.offset;
    return z;
}

struct Estado {
    const char* uf;
    const char* ibge;
    const char* zona;
};

// A row is found by its letters or by its two-digit code, both compared as text. Several states
// share a zone, so a zone does not lead back to one state.
constexpr Estado kEstados[] = {
    {"RO", "11", "America/Porto_Velho"}, {"AC", "12", "America/Rio_Branco"},  {"AM", "13", "America/Manaus"},
    {"RR", "14", "America/Boa_Vista"},   {"PA", "15", "America/Belem"},       {"AP", "16", "America/Belem"},
    {"TO", "17", "America/Araguaina"},   {"MA", "21", "America/Fortaleza"},   {"PI", "22", "America/Fortaleza"},
    {"CE", "23", "America/Fortaleza"},   {"RN", "24", "America/Fortaleza"},   {"PB", "25", "America/Fortaleza"},
    {"PE", "26", "America/Recife"},      {"AL", "27", "America/Maceio"},      {"SE", "28", "America/Maceio"},
    {"BA", "29", "America/Bahia"},       {"MG", "31", "America/Sao_Paulo"},   {"ES", "32", "America/Sao_Paulo"},
    {"RJ", "33", "America/Sao_Paulo"},   {"SP", "35", "America/Sao_Paulo"},   {"PR", "41", "America/Sao_Paulo"},
    {"SC", "42", "America/Sao_Paulo"},   {"RS", "43", "America/Sao_Paulo"},   {"MS", "50", "America/Campo_Grande"},
    {"MT", "51", "America/Cuiaba"},      {"GO", "52", "America/Sao_Paulo"},   {"DF", "53", "America/Sao_Paulo"},
};

// Drops blanks anywhere, inner ones too, and raises only a-z, so " sp" becomes "SP" while digits
// pass unchanged.
std::string trimmedUpper(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return r;
}

} // namespace

std::string workstationZone() {
    std::lock_guard l(zoneMutex);
    return fixedZone;
}

void setWorkstationZone(const std::string& zone) {
    // The name is loaded only to make an unknown one throw, before fixedZone is touched: a failed
    // call leaves the earlier zone in force.
    if (!zone.empty()) zoneNamed(zone);
    std::lock_guard l(zoneMutex);
    fixedZone = zone;
}

std::string plantZone(const std::string& setting, std::string_view companyUf) {
    if (!setting.empty()) {
        zoneNamed(setting);
        return setting;
    }
    return brazilianStateZone(companyUf);
}

std::string workstationZoneName() {
    if (std::string fixed = workstationZone(); !fixed.empty()) return fixed;
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        // POSIX allows a colon before a zone name in TZ, and the name may be a full path; 20 is
        // the length of the prefix cut off. A TZ that is set but unknown ends the search with "",
        // since /etc/localtime is not what the process follows then.
        std::string z = tz[0] == ':' ? tz + 1 : tz;
        if (z.rfind("/usr/share/zoneinfo/", 0) == 0) z = z.substr(20);
        return isKnownZone(z) ? z : std::string();
    }
    std::error_code ec;
    const std::string alvo = std::filesystem::read_symlink("/etc/localtime", ec).string();
    // The link's target holds the name after "zoneinfo/" (9 characters):
    // "/usr/share/zoneinfo/America/Recife" gives "America/Recife". When it is not a link, ec is
    // set and /etc/timezone is tried.
    if (const size_t p = alvo.find("zoneinfo/"); !ec && p != std::string::npos) return alvo.substr(p + 9);
    std::ifstream f("/etc/timezone");
    std::string z;
    if (f >> z && isKnownZone(z)) return z;
    return {};
}

DateTime wallClockAt(long long unixMilliseconds, const std::string& zone) {
    long long secs = unixMilliseconds / 1000, ms = unixMilliseconds % 1000;
    // Division truncates toward zero, so instants before 1970 leave a negative remainder. -1 ms
    // gives 0 s and -1 ms, corrected to -1 s and 999 ms, which is 23:59:59.999 of the day before.
    if (ms < 0) {
        ms += 1000;
        --secs;
    }
    const Instant t = std::chrono::time_point_cast<cctz::seconds>(std::chrono::system_clock::from_time_t(0)) +
                      cctz::seconds(secs);
    return fromCivil(zoneNamed(zone).lookup(t).cs, int(ms));
}

bool isKnownZone(const std::string& zone) {
    if (zone.empty()) return true;
    cctz::time_zone tz;
    return cctz::load_time_zone(zone, &tz);
}

DateTime convertZone(DateTime local, const std::string& from, const std::string& to) {
    const Zoned z = inZone(local, from, to);
    return fromCivil(z.cs, z.ms);
}

int utcOffsetMinutes(const std::string& zone, DateTime local) { return inZone(local, zone, zone).offsetSeconds / 60; }

std::string formatUtcOffset(int minutes) {
    const int m = std::abs(minutes);
    char buf[8];
    // The sign is taken from minutes and the digits from the absolute value, so -30 gives "-00:30"
    // and -210 gives "-03:30". The remainder by 100 keeps the hours to two digits, which the
    // buffer relies on.
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", minutes < 0 ? '-' : '+', (m / 60) % 100, m % 60);
    return buf;
}

std::string isoDateTimeInZone(DateTime local, const std::string& zone, bool withOffset) {
    const Zoned z = inZone(local, "", zone);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", int(z.cs.year()), z.cs.month(), z.cs.day(),
                  z.cs.hour(), z.cs.minute(), z.cs.second());
    return withOffset ? buf + formatUtcOffset(z.offsetSeconds / 60) : std::string(buf);
}

// Only a time part of exactly zero counts as a bare date; one second past midnight is already
// converted.
DateTime utcOf(DateTime local) { return local.timeOnly().value == 0 ? local : convertZone(local, "", "UTC"); }

std::string brazilianStateZone(std::string_view uf) {
    const std::string u = trimmedUpper(uf);
    for (const Estado& e : kEstados)
        if (u == e.uf || u == e.ibge) return e.zona;
    return {};
}

std::string fiscalDateTime(DateTime local, std::string_view issuerUf, bool withOffset) {
    return isoDateTimeInZone(local, brazilianStateZone(issuerUf), withOffset);
}

std::string fiscalDay(DateTime local, std::string_view issuerUf, bool withOffset) {
    // The zone serves only for the offset. Converting the day itself could move it: midnight in
    // São Paulo is still the previous evening in Manaus.
    const std::string zona = brazilianStateZone(issuerUf);
    int ms = 0;
    const cctz::civil_second cs = civil(local, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", int(cs.year()), cs.month(), cs.day(), cs.hour(),
                  cs.minute(), cs.second());
    return withOffset ? buf + formatUtcOffset(utcOffsetMinutes(zona, local)) : std::string(buf);
}

DateTime fiscalWallClock(DateTime local, std::string_view issuerUf) {
    return convertZone(local, "", brazilianStateZone(issuerUf));
}

std::string fiscalUtcOffsetNow(std::string_view issuerUf) {
    const std::string zona = brazilianStateZone(issuerUf);
    // utcOffsetMinutes expects a time on the zone's own clock, so the workstation's now is
    // converted to the state's zone first.
    return formatUtcOffset(utcOffsetMinutes(zona, convertZone(now(), "", zona)));
}

} // namespace rtl
