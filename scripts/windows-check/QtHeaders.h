// The precompiled header of scripts/check-windows: the Windows feature
// switches, then the Qt headers that most sources include, read once instead
// of in every source. Only the time of the check depends on the choice: what
// a source includes beyond them it reads itself, as before.
#include "QtWindowsFeatures.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
