// How long the client takes to read a page of patients as the camp server sends it: every
// patient with its distance category, case taker and prescriber (whose cabin account carries a
// full access level). Prints the median of several runs for each step.
#include "records/patient_records.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Counts seconds from one fixed base, and negative values give earlier times. The added 123000
// microseconds give every generated time a fraction of 123 ms.
Timestamp at(qint64 seconds) { return Timestamp::fromUtcMicroseconds((1709633952 + seconds) * 1000000 + 123000); }

// Builds the access level that the prescriber's cabin account carries, with an entry for each
// listed screen and activity.
AccessLevel cabinLevel()
{
    // Designated initialisers must follow the order in which the fields are declared, so moving a
    // field in the record means moving it here too.
    AccessLevel level{.id = QStringLiteral("65c000000000000000000003"),
                      .accessName = QStringLiteral("Cabin"),
                      .status = 3,
                      .createdAt = at(0),
                      .updatedAt = at(60)};
    for (const char *screen : {"home",
                               "registerEnquiry",
                               "outerReception",
                               "caseAllocation",
                               "videography",
                               "caseAllocated",
                               "searchOldToken",
                               "SearchAll",
                               "followUp",
                               "repeatMedicine",
                               "pharmacyWindow1",
                               "pharmacyWindow2",
                               "pharmacyWindow3",
                               "printBatches",
                               "prescriberInfo",
                               "doctorInfo",
                               "medicineInfo",
                               "hallWaiting",
                               "adminNote",
                               "feedback",
                               "staffLogins",
                               "resetNew",
                               "businessInfo",
                               "pharmacySearch"}) {
        // The length of the name decides the value, which gives a repeatable mix: "home" has 4
        // letters and gets true, "adminNote" has 9 and gets false.
        level.pageControls.insert(QLatin1StringView(screen), std::string_view(screen).size() % 3 != 0);
    }
    for (const char *activity :
         {"add_data", "edit_data", "delete_data", "create_token", "open_timeline", "repeat_prescription",
          "timeline_prescription", "side_panel", "export_excel", "print_batch", "reset_token", "remove_logins"}) {
        level.activityControls.insert(QLatin1StringView(activity), true);
    }
    // These two entries are given numbers where the activities above are given true.
    level.activityControls.insert(QLatin1StringView("notify1"), 2);
    level.activityControls.insert(QLatin1StringView("notify2"), 1);
    return level;
}

// Derives every varying field from n, so the same n gives the same patient on each run and timings
// compare like with like.
PatientInfo patientNumber(int n, const PrescribedBy &prescriber, const Doctor &doctor, const DistanceCategory &distance)
{
    const QString number = QString::number(n);
    PatientInfo p;
    // Padding to eight digits keeps the ids equally long: n = 7 ends in 00000007.
    p.id = QStringLiteral("6600000000000000%1").arg(n, 8, 10, QLatin1Char('0'));
    // Every third patient is OLD: 1 and 2 are NEW, 3 is OLD.
    p.patientType = n % 3 ? QStringLiteral("NEW") : QStringLiteral("OLD");
    p.patientLevel = QStringLiteral("PRESCRIBED");
    p.patientName = QStringLiteral("Patient Name ") + number;
    p.favourOf = QStringLiteral("S/O");
    p.favourName = QStringLiteral("Father Name ") + number;
    p.contactNo = QStringLiteral("98%1").arg(n, 8, 10, QLatin1Char('0'));
    // Each patient is born 20 days before the previous one. The LL suffix is needed: for n = 2000
    // the product is -3,456,000,000 seconds, which does not fit a 32-bit int.
    p.patientDob = at(-n * 86400LL * 20);
    p.district = QStringLiteral("Ludhiana");
    p.distanceCategory = distance;
    p.bloodGroup = QStringLiteral("B+");
    p.maritalStatus = QStringLiteral("Married");
    p.preferredLanguage = QStringLiteral("PUNJABI");
    // The token names the prescriber's cabin, so the prescriber's cabinNumber must be filled in
    // before this function is called.
    p.tokenCabin = prescriber.cabinNumber.id;
    p.tokenNo = n;
    p.tokenNoDisplay = number;
    // The times follow one visit: patient 10 checks in at 300 seconds, enters the cabin at 900 and
    // leaves at 1200.
    p.checkInAt = at(n * 30);
    p.allocatedNo = n;
    p.allocatedNoDisplay = QStringLiteral("C7-") + number;
    p.campSeries = QStringLiteral("C7");
    p.isInCabin = true;
    p.cabinInAt = at(n * 30 + 600);
    // Cycles through three windows: n = 1 gives 200, n = 2 gives 300 and n = 3 gives 100.
    p.rxWindow = 100 * (1 + n % 3);
    p.rxSeries = n;
    p.rxNoDisplay = number;
    p.cabinOutAt = at(n * 30 + 900);
    p.complaints = QStringLiteral("Pain in the knees for three years, worse in winter; trouble sleeping.");
    p.videoAt = at(0);
    p.printAt = at(0);
    p.profileImage = QStringLiteral("patient-%1.jpg").arg(n);
    p.status = 1;
    p.createdAt = at(n * 30);
    p.updatedAt = at(n * 30 + 900);
    p.doctor = doctor;
    p.prescribedBy = prescriber;
    return p;
}

// Builds one distance category, doctor and prescriber, puts them into each patient and returns the
// whole list as JSON.
QByteArray patientPage(int count)
{
    // The values are matched to fields by position, so they depend on the record's declaration
    // order.
    const DistanceCategory distance{
        QStringLiteral("6346e5cecd81c6d6951d3c1b"), QStringLiteral("Above 100 KM"), 1, 300, 301, 600, 1, at(0), at(60)};
    const Doctor doctor{QStringLiteral("65f000000000000000000001"),
                        QStringLiteral("Dr. Singh"),
                        QStringLiteral("doctor.jpg"),
                        1,
                        at(0),
                        at(60)};
    PrescribedBy prescriber{.id = QStringLiteral("65e000000000000000000001"),
                            .prescriberName = QStringLiteral("Dr. Kaur"),
                            .profileImage = QStringLiteral("prescriber.jpg"),
                            .status = 1,
                            .createdAt = at(0),
                            .updatedAt = at(60)};
    prescriber.cabinNumber = StaffInfo{.id = QStringLiteral("65d000000000000000000001"),
                                       .staffName = QStringLiteral("Cabin 2"),
                                       .staffContact = QStringLiteral("5002"),
                                       .profileImage = QStringLiteral("cabin.jpg"),
                                       .accessLevel = cabinLevel(),
                                       .status = 1,
                                       .createdAt = at(0),
                                       .updatedAt = at(60)};
    QList<PatientInfo> patients;
    for (int n = 1; n <= count; ++n)
        patients.append(patientNumber(n, prescriber, doctor, distance));
    return encodeRecords(patients);
}

// Times each run separately and takes the middle of the sorted times, so a few slow runs hardly
// move the result. `runs` must be at least 1, since an empty list has no middle element. With 15
// runs the median is index 7; an even number would give the upper of the two middle times.
double medianMilliseconds(int runs, const std::function<void()> &step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

// For each page size, generates the page outside the timed steps, checks that it decodes, then
// times decoding, encoding and a plain Qt parse of the same bytes.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int runs = 15;
    for (const int count : {1000, 2000}) {
        const QByteArray page = patientPage(count);
        // This first decode is untimed; it proves the page readable before any figure is printed.
        ReadResult<QList<PatientInfo>> read = patientInfoFromJson(page);
        if (!read.ok()) {
            std::fprintf(stderr, "the generated page does not decode: %s\n", qPrintable(read.error()));
            return 1;
        }
        // Each run replaces the previous result, so the assignment is part of the measured time.
        const double decode = medianMilliseconds(runs, [&] { read = patientInfoFromJson(page); });
        // Encodes the list left by the last decode, so it has to come after that step.
        const double encode = medianMilliseconds(runs, [&] { (void)encodeRecords(read.value()); });
        // Parses to a generic document without filling any patient records, which makes it a
        // yardstick rather than an equal task.
        const double qtParse = medianMilliseconds(runs, [&] { (void)QJsonDocument::fromJson(page); });
        std::printf("%d patients, %.2f MB of JSON: decode %.1f ms, encode %.1f ms "
                    "(QJsonDocument parse alone, for scale: %.1f ms); median of %d runs\n",
                    count, page.size() / 1e6, decode, encode, qtParse, runs);
    }
    return 0;
}
