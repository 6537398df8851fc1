#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QStringList>

// Runs QAbstractItemModelTester over a model for as long as it lives, collecting the problems it
// reports (as warnings of the qt.modeltest category) instead of aborting.
class ModelTesterLog {
public:
    explicit ModelTesterLog(QAbstractItemModel* model);
    ~ModelTesterLog();

    ModelTesterLog(const ModelTesterLog&) = delete;
    ModelTesterLog& operator=(const ModelTesterLog&) = delete;

    const QStringList& problems() const;

private:
    QtMessageHandler m_previousHandler;
    QAbstractItemModelTester m_tester;
};
