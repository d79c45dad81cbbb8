#include "DataFileCommand.h"

#include "Exceptions.h"
#include "RegularFile.h"
#include "Surflix.h"

#include <QFile>
#include <QFileDialog>

std::optional<QString> ExecuteDataFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

QFileDialog* CreateDataFileDialog(QWidget* owner)
{
    auto* dialog = new QFileDialog(owner, QFileDialog::tr("Open data file"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({QStringLiteral("Data files (*.dat *.txt *.csv *.tsv)"), QStringLiteral("All files (*)")});
    return dialog;
}

void OpenDataFile(TSurflix& surflix, QFileDialog& dialog, const DataFileDialogFunction& execute)
{
    const std::optional<QString> file = execute(dialog);
    if (!file)
        return;
    const QByteArray name = QFile::encodeName(*file);
    if (!Surflix::IsRegularFile(name.constData()))
        throw Vcl::EStreamError(QStringLiteral("The data file %1 cannot be opened").arg(*file).toStdString());
    // The file's own units make a picture of their own; a file the reader refuses is told of by
    // the result and plotFailed, not thrown, and leaves the picture as it was.
    TDataFileOptions options;
    options.newpicture = true;
    if (surflix.slx_drawfromdatafile(name.constData(), options) != 0)
        throw Vcl::EStreamError(surflix.slx_errortext().toStdString());
}
