/*
 * Collects the complaints of a QAbstractItemModelTester by way of a Qt message handler. Such a
 * handler is a plain function without user data, so the list and the earlier handler are shared by
 * the whole process, and only one log may exist at a time.
 */
#include "ModelTesterLog.h"

#include <cstring>

namespace {

QStringList& collected() {
    static QStringList problems;
    return problems;
}

QtMessageHandler& previous() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && std::strcmp(context.category, "qt.modeltest") == 0) {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
            collected().append(message);
        }
        // Tester messages of lower severity are dropped; other categories go on to the earlier
        // handler.
        return;
    }
    if (previous() != nullptr) {
        previous()(type, context, message);
    }
}

QtMessageHandler installCollector() {
    collected().clear();
    previous() = qInstallMessageHandler(collect);
    return previous();
}

} // namespace

// The tester checks the model as soon as it is constructed, so m_previousHandler has to be
// initialised before m_tester.
ModelTesterLog::ModelTesterLog(QAbstractItemModel* model)
    : m_previousHandler(installCollector()),
      m_tester(model, QAbstractItemModelTester::FailureReportingMode::Warning) {}

ModelTesterLog::~ModelTesterLog() {
    qInstallMessageHandler(m_previousHandler);
}

const QStringList& ModelTesterLog::problems() const {
    return collected();
}
