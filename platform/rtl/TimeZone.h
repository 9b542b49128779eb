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
// The zone the workstation's clock keeps (rtl::now, and with it the embedded database's
// SYSDATE): the one setWorkstationZone named, else the process's own (TZ, else /etc/localtime),
// for which workstationZone() answers "".
std::string workstationZone();
// "" returns to the process's own zone. Throws ConvertError for a zone the database lacks.
void setWorkstationZone(const std::string& zone);

/// @name Zones by name ("" is the workstation's)
bool isKnownZone(const std::string& zone);
// The wall-clock time in `to` of the instant that is the wall-clock time `local` in `from`.
// A time that a change of offset skipped or repeated is read with the offset in force before
// the change. Milliseconds are kept. Throws ConvertError for an unknown zone.
DateTime convertZone(DateTime local, const std::string& from, const std::string& to);
// Minutes east of UTC that the zone's rules give at its wall-clock time `local` (-180 for
// "-03:00"). Throws ConvertError for an unknown zone.
int utcOffsetMinutes(const std::string& zone, DateTime local);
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
// The offset the issuer's state keeps now ("-04:00"), for the services that stamp an event's
// time themselves.
std::string fiscalUtcOffsetNow(std::string_view issuerUf);

} // namespace rtl
