#include "platform/rtl/TimeZone.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using rtl::DateTime;

namespace {

// The process's TZ for one test (these tests start no thread that could read it meanwhile).
class TzDoProcesso {
public:
    explicit TzDoProcesso(const char* tz) {
        if (const char* v = std::getenv("TZ")) antes_ = v;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TzDoProcesso() {
        if (antes_) setenv("TZ", antes_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> antes_;
};

class ZonaDaEstacao : public testing::Test {
protected:
    void TearDown() override { rtl::setWorkstationZone("America/Sao_Paulo"); }
};

struct Caso {
    const char* estacao;   // the workstation's zone
    DateTime relogio;      // its wall clock
    const char* uf;        // the issuer's state
    const char* esperado;
};

TEST_F(ZonaDaEstacao, AFiscalTimeIsTheSameInstantInTheIssuersZoneWithItsOffsetOfThatDay) {
    const Caso casos[] = {
        // A UTC machine: the instant is three hours later than São Paulo's wall clock.
        {"UTC", DateTime::encode(2024, 6, 12, 13, 30), "SP", "2024-06-12T10:30:00-03:00"},
        {"America/Sao_Paulo", DateTime::encode(2024, 6, 12, 10, 30), "SP", "2024-06-12T10:30:00-03:00"},
        // The issuer in Amazonas while the workstation is at São Paulo; and the other way round.
        {"America/Sao_Paulo", DateTime::encode(2024, 6, 12, 10, 30), "AM", "2024-06-12T09:30:00-04:00"},
        {"America/Manaus", DateTime::encode(2024, 6, 12, 9, 30), "13", "2024-06-12T09:30:00-04:00"},
        {"America/Manaus", DateTime::encode(2024, 6, 12, 9, 30), "sp", "2024-06-12T10:30:00-03:00"},
        // Past summer times: São Paulo and Cuiabá kept daylight saving until 2019.
        {"America/Sao_Paulo", DateTime::encode(2018, 1, 15, 10, 0), "SP", "2018-01-15T10:00:00-02:00"},
        {"UTC", DateTime::encode(2018, 1, 15, 13, 0), "MT", "2018-01-15T10:00:00-03:00"},
        {"UTC", DateTime::encode(2018, 1, 15, 13, 0), "AC", "2018-01-15T08:00:00-05:00"},
        // The day São Paulo's summer time began (00:00 became 01:00): a skipped time keeps the
        // offset before the change.
        {"America/Sao_Paulo", DateTime::encode(2018, 11, 4, 0, 30), "SP", "2018-11-04T01:30:00-02:00"},
        // New Year's Eve at UTC is still the old year in Brazil.
        {"UTC", DateTime::encode(2027, 1, 1, 1, 0, 59, 900), "RJ", "2026-12-31T22:00:59-03:00"},
        // No state's zone (abroad, blank): the workstation's own.
        {"America/Manaus", DateTime::encode(2024, 6, 12, 9, 30), "EX", "2024-06-12T09:30:00-04:00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.estacao) + " " + c.uf);
        rtl::setWorkstationZone(c.estacao);
        EXPECT_EQ(rtl::fiscalDateTime(c.relogio, c.uf), c.esperado);
    }
    rtl::setWorkstationZone("America/Sao_Paulo");
    EXPECT_EQ(rtl::fiscalDateTime(DateTime::encode(2024, 6, 12, 10, 30), "AM", false), "2024-06-12T09:30:00");
}

TEST_F(ZonaDaEstacao, WithoutAZoneOfItsOwnTheWorkstationKeepsTheProcesssZone) {
    rtl::setWorkstationZone("");
    TzDoProcesso utc("UTC");
    EXPECT_EQ(rtl::workstationZone(), "");
    EXPECT_EQ(rtl::fiscalDateTime(DateTime::encode(2024, 6, 12, 13, 30), "SP"), "2024-06-12T10:30:00-03:00");
    TzDoProcesso manaus("America/Manaus");
    EXPECT_EQ(rtl::fiscalDateTime(DateTime::encode(2024, 6, 12, 9, 30), "SP"), "2024-06-12T10:30:00-03:00");
}

// The system's clock keeps the plant's zone whatever the machine's keeps: on a UTC machine at
// 01:30 of 1 January the plant at São Paulo is still at 22:30 of 31 December.
TEST_F(ZonaDaEstacao, TheClockKeepsThePlantsZoneOnAnyMachine) {
    TzDoProcesso utc("UTC");
    const long long instante = 1798767000000LL + 250;   // 2027-01-01T01:30:00.250Z
    rtl::setWorkstationZone("America/Sao_Paulo");
    EXPECT_EQ(rtl::wallClockAt(instante), DateTime::encode(2026, 12, 31, 22, 30, 0, 250));
    EXPECT_EQ(rtl::wallClockAt(instante, "Asia/Tokyo"), DateTime::encode(2027, 1, 1, 10, 30, 0, 250));
    rtl::setWorkstationZone("");
    EXPECT_EQ(rtl::wallClockAt(instante), DateTime::encode(2027, 1, 1, 1, 30, 0, 250));
    EXPECT_EQ(rtl::workstationZoneName(), "UTC");
    // the real clock: São Paulo's wall clock stands three hours behind the machine's UTC one
    rtl::clearNow();
    const DateTime maquina = rtl::now();
    rtl::setWorkstationZone("America/Sao_Paulo");
    const double horas = (maquina.value - rtl::now().value) * 24;
    EXPECT_NEAR(horas, 3.0, 0.01);
    EXPECT_EQ(rtl::workstationZoneName(), "America/Sao_Paulo");
}

TEST_F(ZonaDaEstacao, ThePlantsZoneIsTheSettingElseTheCompanysStateElseTheMachines) {
    EXPECT_EQ(rtl::plantZone("America/Manaus", "SP"), "America/Manaus");
    EXPECT_EQ(rtl::plantZone("", "am"), "America/Manaus");
    EXPECT_EQ(rtl::plantZone("", ""), "");
    EXPECT_THROW(rtl::plantZone("America/Atlantida", "SP"), rtl::ConvertError);
}

// A calendar day stays its day with the issuer's offset of that day; an instant is converted.
TEST_F(ZonaDaEstacao, ADayStaysItsDayAndAnInstantIsConverted) {
    for (const char* estacao : {"UTC", "Asia/Tokyo", "America/Sao_Paulo"}) {
        SCOPED_TRACE(estacao);
        rtl::setWorkstationZone(estacao);
        EXPECT_EQ(rtl::fiscalDay(DateTime::encode(2026, 12, 31), "SP"), "2026-12-31T00:00:00-03:00");
        EXPECT_EQ(rtl::fiscalDay(DateTime::encode(2026, 12, 31), "AM", false), "2026-12-31T00:00:00");
        EXPECT_EQ(rtl::fiscalDay(DateTime::encode(2018, 1, 15, 8, 0), "SP"), "2018-01-15T08:00:00-02:00");
    }
    rtl::setWorkstationZone("UTC");
    EXPECT_EQ(rtl::fiscalWallClock(DateTime::encode(2027, 1, 1, 1, 30), "SP"), DateTime::encode(2026, 12, 31, 22, 30));
    EXPECT_EQ(rtl::utcOf(DateTime::encode(2027, 1, 1, 1, 30, 5, 600)), DateTime::encode(2027, 1, 1, 1, 30, 5, 600));
    rtl::setWorkstationZone("America/Sao_Paulo");
    EXPECT_EQ(rtl::utcOf(DateTime::encode(2026, 12, 31, 22, 30)), DateTime::encode(2027, 1, 1, 1, 30));
    EXPECT_EQ(rtl::utcOf(DateTime::encode(2026, 12, 31)), DateTime::encode(2026, 12, 31));
}

TEST_F(ZonaDaEstacao, OffsetsConversionsAndUnknownZones) {
    EXPECT_EQ(rtl::formatUtcOffset(-180), "-03:00");
    EXPECT_EQ(rtl::formatUtcOffset(330), "+05:30");
    EXPECT_EQ(rtl::formatUtcOffset(0), "+00:00");
    EXPECT_EQ(rtl::utcOffsetMinutes("America/Sao_Paulo", DateTime::encode(2018, 1, 15, 10, 0)), -120);
    EXPECT_EQ(rtl::utcOffsetMinutes("America/Sao_Paulo", DateTime::encode(2024, 1, 15, 10, 0)), -180);
    EXPECT_EQ(rtl::convertZone(DateTime::encode(2024, 6, 12, 10, 30, 15, 250), "America/Sao_Paulo", "UTC"),
              DateTime::encode(2024, 6, 12, 13, 30, 15, 250));
    rtl::setWorkstationZone("UTC");
    EXPECT_EQ(rtl::fiscalUtcOffsetNow("AM"), "-04:00");
    EXPECT_EQ(rtl::brazilianStateZone(" df "), "America/Sao_Paulo");
    EXPECT_EQ(rtl::brazilianStateZone("XX"), "");
    EXPECT_FALSE(rtl::isKnownZone("America/Atlantida"));
    EXPECT_THROW(rtl::setWorkstationZone("America/Atlantida"), rtl::ConvertError);
    EXPECT_EQ(rtl::workstationZone(), "UTC");
    EXPECT_THROW(rtl::isoDateTimeInZone(DateTime::encode(2024, 6, 12), "Brasil/Inexistente"), rtl::ConvertError);
}

} // namespace
