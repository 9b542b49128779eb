#pragma once
// Time zones from the system's time-zone database (tzdata's zoneinfo, read through cctz): an
// instant of the workstation's clock stated in another zone, with the offset from UTC that the
// zone's rules give on that day (past summer times included), and the zone of each Brazilian
// state. Zones are named as the database names them ("America/Sao_Paulo"). Safe from any
// thread: nothing here changes the process's TZ.
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

namespace rtl {

/// @name The workstation's zone
// The zone the system's clock keeps on this workstation: the plant's, whose calendar the
// records keep (rtl::now, the embedded database's SYSDATE and SYSTIMESTAMP, the server
// session's time zone), whatever zone the machine's own clock keeps. It is the one
// setWorkstationZone named, else the process's own (TZ, else /etc/localtime), for which
// workstationZone() answers "".
std::string workstationZone();
// "" returns to the process's own zone. Throws ConvertError for a zone the database lacks.
void setWorkstationZone(const std::string& zone);
// The zone a plant's workstation sets: `setting` when it names one (ConvertError when the
// database lacks it), else the zone of the company's state, else "" (the process's own).
std::string plantZone(const std::string& setting, std::string_view companyUf);
// The name of the workstation's zone as the zone database names it ("America/Sao_Paulo"),
// also for the process's own zone (TZ, else /etc/localtime); "" when that has no name.
std::string workstationZoneName();
// The wall-clock time in `zone` ("" the workstation's) of an instant given in milliseconds
// since 1970-01-01 UTC.
DateTime wallClockAt(long long unixMilliseconds, const std::string& zone = {});

/// @name Zones by name ("" is the workstation's)
bool isKnownZone(const std::string& zone);
// The wall-clock time in `to` of the instant that is the wall-clock time `local` in `from`.
// A time that a change of offset skipped or repeated is read with the offset in force before
// the change. Milliseconds are kept. Throws ConvertError for an unknown zone.
DateTime convertZone(DateTime local, const std::string& from, const std::string& to);
// Minutes east of UTC that the zone's rules give at its wall-clock time `local` (-180 for
// "-03:00"). Throws ConvertError for an unknown zone.
int utcOffsetMinutes(const std::string& zone, DateTime local);
// The UTC wall-clock time of the instant that is `local` on the workstation's clock. A date
// without a time is a calendar day, not an instant: it stays that day.
DateTime utcOf(DateTime local);
// An offset as ISO 8601 writes it: "-03:00", "+05:30", "+00:00".
std::string formatUtcOffset(int minutes);
// The instant that `local` is on the workstation's clock, as the wall-clock time of `zone`
// followed by that zone's offset: "2018-01-15T10:00:00-02:00" (whole seconds, no offset when
// `withOffset` is false).
std::string isoDateTimeInZone(DateTime local, const std::string& zone, bool withOffset = true);

/// @name Brazilian states
// The zone of a state (the zone of its capital, which the state's fiscal authority keeps), by
// its letters ("SP", "am") or its IBGE code ("35", as an access key begins); "" for anything
// else ("EX", blank).
std::string brazilianStateZone(std::string_view uf);
// A fiscal document's date and time: the instant `local` of the workstation's clock, as the
// wall-clock time and offset of its issuer's state ("2024-06-12T09:30:00-04:00" for an issuer
// in Amazonas while the workstation is at São Paulo). An issuer without a state's zone keeps
// the workstation's zone.
std::string fiscalDateTime(DateTime local, std::string_view issuerUf, bool withOffset = true);
// A calendar day in a fiscal document: that day at the time of day `local` holds (00:00 for a
// bare date), unconverted, with the offset the issuer's state keeps at that time of that day
// ("2026-12-31T00:00:00-03:00").
std::string fiscalDay(DateTime local, std::string_view issuerUf, bool withOffset = true);
// The issuer's state's wall-clock date and time of the instant `local` of the workstation's
// clock (the day an access key's year and month come from).
DateTime fiscalWallClock(DateTime local, std::string_view issuerUf);
// The offset the issuer's state keeps now ("-04:00"), for the services that stamp an event's
// time themselves.
std::string fiscalUtcOffsetNow(std::string_view issuerUf);

} // namespace rtl
