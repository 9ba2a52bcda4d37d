#pragma once

#include "core/DatabaseState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A temporary folder stands beside the application and is the user's data folder; messages are
// recorded; the preferences are fresh defaults (local database, every list in its file). The local
// database is closed and every setting restored afterwards.
class DatabaseFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetBesideApplicationFolder(dir.path());
        SetUserDataFolder(dir.path());
        savedPrefs = gPrefs;
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        gSQLConnected = false;
        gSQLServerConnected = false;
        SetLaunchMessageSink([this](const QString &text) { launch << text; });
    }

    void TearDown() override
    {
        CloseLocalDatabase();
        gSQLConnected = false;
        SetLaunchMessageSink(nullptr);
        SetBesideApplicationFolder(QString());
        SetUserDataFolder(QString());
        gPrefs = savedPrefs;
    }

    // Connects as start-up does, storing the result in gSQLConnected.
    bool Connect()
    {
        gSQLConnected = ConnectToLocalDatabase();
        return gSQLConnected;
    }

    QString Beside(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // Runs one statement on the open local database outside the program's wrappers.
    void Exec(const QString &statement)
    {
        QSqlQuery query(LocalDatabase());
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    }

    // The rows of a two-column query, each as "first|second".
    QStringList Rows(const QString &statement)
    {
        QStringList rows;
        QSqlQuery query(LocalDatabase());
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        while (query.next())
            rows << query.value(0).toString() + QStringLiteral("|") + query.value(1).toString();
        return rows;
    }

    void WriteText(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray ReadText(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    QTemporaryDir dir;
    ScriptedAnswerer::Scope answers;
    QStringList launch;
    std::shared_ptr<PrefsClass> savedPrefs;
};

// The database fixture with fresh, empty doctors and field labels lists, put back afterwards.
class FreshListsFixture : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        savedDoctors = gDoctors;
        savedLabels = gFieldLabels;
        gDoctors = std::make_shared<PersonsListClass>();
        gFieldLabels = std::make_shared<NamedValueListClass>();
        gDoctors->Init();
        gFieldLabels->Init();
    }
    void TearDown() override
    {
        gDoctors = savedDoctors;
        gFieldLabels = savedLabels;
        DatabaseFixture::TearDown();
    }

private:
    std::shared_ptr<PersonsListClass> savedDoctors;
    std::shared_ptr<NamedValueListClass> savedLabels;
};
