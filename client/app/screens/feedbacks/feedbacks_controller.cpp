/*
 * Lists feedback of one type at a time. filterHelper() stores the chosen type in m_chosenType and
 * reloads the tab, and leadingFilters() hands that choice to the list as a condition.
 */
#include "screens/feedbacks/feedbacks_controller.h"

#include "records/side_records.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

} // namespace

FeedbacksController::FeedbacksController(QObject *parent) : ListPageController(parent) {}

void FeedbacksController::onInit()
{
    // Sorting by "$natural" with -1 walks the MongoDB collection in reverse natural order, which
    // needs no date field.
    const QCborMap query{{text("useModel"), text("Feedback")},
                         {text("useWhere"), QCborMap{{text("status"), 1}}},
                         {text("useSort"), QCborMap{{text("$natural"), -1}}},
                         {text("useLimit"), 200},
                         {text("useMessage"), text("Feedback Info")}};
    addTab<FeedbackInfo>(text("Feedback"), query, 200, QLatin1StringView("FeedbackInfo"));
}

void FeedbacksController::onReady() { filterHelper(text("DOC")); }

// The order fixes chosenTypeIndex: "DOC" is 0, "PAT" is 1, and a choice not listed here gives -1.
QStringList FeedbacksController::feedbackTypes() { return {text("DOC"), text("PAT")}; }

void FeedbacksController::filterHelper(const QString &feedbackType)
{
    tab1()->setTitle(text("Feedback @ ") + feedbackType);
    // The choice is stored before the reload, which depends on it. Choosing the same type again
    // emits nothing but still reloads.
    if (m_chosenType.choose(feedbackType))
        emit chosenTypeChanged();
    // A new filter supersedes a page still loading: the list never shows another type's scores.
    tab1()->reload();
}

QColor FeedbacksController::scoreColour(int score)
{
    static const QColor red(0xF4, 0x43, 0x36);
    static const QColor blue(0x21, 0x96, 0xF3);
    static const QColor yellow(0xFB, 0xC0, 0x2D);
    static const QColor green(0x43, 0xA0, 0x47);
    if (score >= 4 && score <= 7)
        return blue;
    if (score == 8)
        return yellow;
    if (score == 9 || score == 10)
        return green;
    // Scores 1 to 3 end here, and so does a value outside the scale such as 0 or 11.
    return red;
}

QStringList FeedbacksController::searchFields(int) const { return {text("campSeries")}; }

QCborArray FeedbacksController::leadingFilters(int) const { return m_chosenType.filters(); }
