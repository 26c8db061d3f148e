// The messages of a sample, and the names and options they are made from.

#include "OleDate.h"
#include "PublishSettings.h"
#include "SampleJson.h"
#include "SampleTexts.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

QJsonObject parsed(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << qPrintable(error.errorString()) << ": " << json.constData();
    EXPECT_TRUE(document.isObject()) << json.constData();
    return document.object();
}

Sample sampleAt(const QDateTime &local)
{
    Sample s;
    s.FirstValue = 12.35f;
    s.FirstUnit = 0x08; // A
    s.Symbols = 0;
    s.SecondValue = 230.1f;
    s.SecondUnit = 0x02; // V
    s.Mode = 0;
    s.Stamp = LocalToOleDate(local);
    s.Seconds = 812.5f;
    s.Symbols2 = SymbolBits::Phase1;
    return s;
}

const QDateTime Noon(QDate(2026, 6, 7), QTime(10, 37, 0, 250), Qt::LocalTime);

} // namespace

TEST(SampleJson, CarriesTheSampleWithItsIndexTextsAndStates)
{
    Sample s = sampleAt(Noon);
    s.Mode = ModeBits::Frequency | ModeBits::MemoryRecall;
    s.Symbols = SymbolBits::Hold;
    const QJsonObject json = parsed(SampleJson(42, s));
    EXPECT_EQ(json.value("seq").toInt(), 42);
    EXPECT_DOUBLE_EQ(json.value("seconds").toDouble(), 812.5);
    const QJsonObject first = json.value("first").toObject();
    EXPECT_DOUBLE_EQ(first.value("value").toDouble(), 12.35);
    EXPECT_EQ(first.value("unit").toString(), "A");
    const QJsonObject second = json.value("second").toObject();
    EXPECT_DOUBLE_EQ(second.value("value").toDouble(), 230.1);
    EXPECT_EQ(second.value("text").toString(), "230.1");
    EXPECT_EQ(second.value("unit").toString(), "V");
    EXPECT_EQ(second.value("function").toString(), "FREQ");
    EXPECT_TRUE(json.value("hold").toBool());
    EXPECT_TRUE(json.value("mr").toBool());
    EXPECT_FALSE(json.value("mem").toBool());
    EXPECT_EQ(json.value("note").toString(), QString::fromUtf8("\u04241"));
    // Values are written as the shortest text of the single float, not its double widening.
    EXPECT_TRUE(SampleJson(42, s).contains("\"value\":230.1,")) << SampleJson(42, s).constData();
}

TEST(SampleJson, TheTimeStampIsIso8601WithTheUtcOffsetOfThatMoment)
{
    // One stamp in summer and one in winter: the offsets differ where the zone has daylight saving.
    for (const QDateTime &local : {Noon, QDateTime(QDate(2026, 1, 15), QTime(23, 59, 59, 999), Qt::LocalTime)}) {
        const QJsonObject json = parsed(SampleJson(1, sampleAt(local)));
        const QString time = json.value("time").toString();
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$")
                        .match(time)
                        .hasMatch())
            << qPrintable(time);
        const QDateTime read = QDateTime::fromString(time, Qt::ISODateWithMs);
        ASSERT_TRUE(read.isValid()) << qPrintable(time);
        EXPECT_EQ(read.toMSecsSinceEpoch(), local.toMSecsSinceEpoch()) << qPrintable(time);
    }
}

TEST(SampleJson, OverloadReadsOlAndValuesThatAreNoNumbersStayValidJson)
{
    Sample s = sampleAt(Noon);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float first;
        float second;
        QJsonValue firstValue;
        QJsonValue secondValue;
    };
    const Row rows[] = {
        {9999.0f, 1.0f, QJsonValue("OL"), QJsonValue(1.0)},
        {-9999.0f, 1.0f, QJsonValue("OL"), QJsonValue(1.0)},
        {inf, -inf, QJsonValue("OL"), QJsonValue(QJsonValue::Null)},
        {-inf, nan, QJsonValue("OL"), QJsonValue(QJsonValue::Null)},
        {nan, nan, QJsonValue(QJsonValue::Null), QJsonValue(QJsonValue::Null)},
        // A mean over overload and ordinary frames is a number like any other.
        {5004.5f, 0.0f, QJsonValue(5004.5), QJsonValue(0.0)},
    };
    for (const Row &row : rows) {
        s.FirstValue = row.first;
        s.SecondValue = row.second;
        s.Seconds = nan;
        const QByteArray text = SampleJson(7, s);
        const QJsonObject json = parsed(text);
        EXPECT_EQ(json.value("first").toObject().value("value"), row.firstValue) << text.constData();
        EXPECT_EQ(json.value("second").toObject().value("value"), row.secondValue) << text.constData();
        EXPECT_TRUE(json.value("seconds").isNull()) << text.constData();
        EXPECT_EQ(json.value("second").toObject().value("text").toString(),
                  QString::fromStdString(SecondValueText(s.Mode, row.second)))
            << text.constData();
    }
    s.Stamp = nan;
    EXPECT_TRUE(parsed(SampleJson(7, s)).value("time").isNull());
    s.Stamp = 1e300;
    EXPECT_TRUE(parsed(SampleJson(7, s)).value("time").isNull());
}

TEST(SampleJson, TimeModeSecondValueKeepsItsNumberAndShowsMinutesAndSeconds)
{
    Sample s = sampleAt(Noon);
    s.Mode = ModeBits::Time;
    s.SecondValue = 530;
    const QJsonObject second = parsed(SampleJson(1, s)).value("second").toObject();
    EXPECT_DOUBLE_EQ(second.value("value").toDouble(), 530);
    EXPECT_EQ(second.value("text").toString(), "05:30");
    EXPECT_EQ(second.value("function").toString(), "Time");
}

TEST(HomeAssistant, TwoRetainedSensorConfigsWithTheUnitsOfTheSample)
{
    PublishSettings settings;
    settings.station = "field-3";
    settings.meter = "ttyUSB0";
    const std::vector<RetainedMessage> configs = HomeAssistantConfigs(settings, sampleAt(Noon));
    ASSERT_EQ(configs.size(), 2u);
    const char *units[] = {"A", "V"};
    const char *keys[] = {"first", "second"};
    for (std::size_t i = 0; i < 2; ++i) {
        const QString unique = QStringLiteral("ampero_field-3_ttyUSB0_%1").arg(keys[i]);
        EXPECT_EQ(configs[i].topic, "homeassistant/sensor/" + unique + "/config");
        const QJsonObject json = parsed(configs[i].payload);
        EXPECT_EQ(json.value("unique_id").toString(), unique);
        EXPECT_EQ(json.value("state_topic").toString(), "ampero/field-3/ttyUSB0/last");
        EXPECT_EQ(json.value("availability_topic").toString(), "ampero/field-3/ttyUSB0/status");
        EXPECT_EQ(json.value("unit_of_measurement").toString(), units[i]);
        EXPECT_TRUE(json.value("value_template").toString().contains(QLatin1String(keys[i])));
        EXPECT_EQ(json.value("device").toObject().value("identifiers").toArray().first().toString(),
                  "ampero_field-3_ttyUSB0");
    }
    // Without a unit there is no unit of measurement at all, not an empty one.
    Sample unitless = sampleAt(Noon);
    unitless.SecondUnit = 0x80;
    EXPECT_FALSE(parsed(HomeAssistantConfigs(settings, unitless)[1].payload).contains("unit_of_measurement"));
}

TEST(PublishSettings, NamesBecomeSingleTopicLevels)
{
    EXPECT_EQ(TopicLevel("ttyUSB0"), "ttyUSB0");
    EXPECT_EQ(TopicLevel("field-3_b"), "field-3_b");
    EXPECT_EQ(TopicLevel("a/b"), "a_b");
    EXPECT_EQ(TopicLevel("+"), "_");
    EXPECT_EQ(TopicLevel("#all"), "_all");
    EXPECT_EQ(TopicLevel("$SYS"), "_SYS");
    EXPECT_EQ(TopicLevel("host.example.org"), "host_example_org");
    EXPECT_EQ(TopicLevel(QString::fromUtf8("Zähler 1")), "Z_hler_1");
    EXPECT_EQ(TopicLevel(""), "_");
    EXPECT_EQ(TopicLevel(QString(QChar(0))), "_");
}

TEST(PublishSettings, BrokerAddresses)
{
    PublishSettings s;
    EXPECT_FALSE(ParseBrokerUrl("mqtt://broker.local", s));
    EXPECT_EQ(s.host, "broker.local");
    EXPECT_EQ(s.port, 1883);
    EXPECT_FALSE(s.tls);
    EXPECT_FALSE(ParseBrokerUrl("mqtts://10.0.0.2", s));
    EXPECT_EQ(s.port, 8883);
    EXPECT_TRUE(s.tls);
    EXPECT_FALSE(ParseBrokerUrl("MQTT://127.0.0.1:18831/", s));
    EXPECT_EQ(s.port, 18831);
    EXPECT_FALSE(s.tls);
    EXPECT_EQ(s.brokerText(), "127.0.0.1:18831");
    for (const char *wrong : {"", "broker.local", "http://broker.local", "mqtt://", "mqtt://host:0",
                              "mqtt://host:99999", "mqtt://host/topic", "mqtt://host?x=1", "mqtt://user:secret@host"}) {
        PublishSettings other;
        EXPECT_TRUE(ParseBrokerUrl(wrong, other)) << wrong;
    }
    PublishSettings withPassword;
    const std::optional<QString> error = ParseBrokerUrl("mqtt://user:secret@host", withPassword);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QLatin1String("--mqtt-password-file")));
    EXPECT_FALSE(error->contains(QLatin1String("secret"))) << "the password is not repeated on the screen";
}

TEST(AlarmJson, CarriesTheEventWithTheIndexAndTimeOfItsSample)
{
    struct Row {
        const char *name;
        AlarmDisplay display;
        AlarmLimit limit;
        AlarmDirection direction;
        int displayNumber;
        const char *kind;
        const char *state;
    };
    const Row rows[] = {
        {"first above high", AlarmDisplay::First, AlarmLimit::High, AlarmDirection::AboveHigh, 1, "high", "raised"},
        {"first back below high", AlarmDisplay::First, AlarmLimit::High, AlarmDirection::BackBelowHigh, 1, "high",
         "cleared"},
        {"second below low", AlarmDisplay::Second, AlarmLimit::Low, AlarmDirection::BelowLow, 2, "low", "raised"},
        {"second back above low", AlarmDisplay::Second, AlarmLimit::Low, AlarmDirection::BackAboveLow, 2, "low",
         "cleared"},
    };
    for (const Row &row : rows) {
        const LimitEvent event{row.display, row.limit, row.direction, 230.1f, 505, "V", LocalToOleDate(Noon), 52};
        const QByteArray payload = AlarmJson(event);
        const QJsonObject json = parsed(payload);
        EXPECT_EQ(json.value("seq").toInt(), 52) << row.name;
        EXPECT_EQ(json.value("display").toInt(), row.displayNumber) << row.name;
        EXPECT_EQ(json.value("kind").toString(), row.kind) << row.name;
        EXPECT_EQ(json.value("state").toString(), row.state) << row.name;
        EXPECT_DOUBLE_EQ(json.value("limit").toDouble(), 505) << row.name;
        EXPECT_EQ(json.value("unit").toString(), "V") << row.name;
        // The same shortest text of the single float as in the sample's own message.
        EXPECT_TRUE(payload.contains("\"value\":230.1,")) << payload.constData();
        const QDateTime read = QDateTime::fromString(json.value("time").toString(), Qt::ISODateWithMs);
        EXPECT_EQ(read.toMSecsSinceEpoch(), Noon.toMSecsSinceEpoch()) << row.name;
        EXPECT_EQ(json.value("time").toString(), parsed(SampleJson(52, sampleAt(Noon))).value("time").toString());
    }
}
