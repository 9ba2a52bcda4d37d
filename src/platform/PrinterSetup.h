#pragma once

#include <QPageLayout>
#include <QString>

// The printer set-up every printout uses: the page layout and the set-up text that the
// print-settings file keeps.
class PrinterSetup
{
public:
    QPageLayout pageLayout{QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()};
    QString setupString;
};
