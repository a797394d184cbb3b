#pragma once
// The Qt and standard headers most test programs use. Every test program
// includes this first, and it is their precompiled header in both unity
// builds: parsed once, not once a program. Since each test file names it
// before anything else, a test compiled after the precompiled header is
// compiled as on its own (scripts/check-includes.sh counts on that).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
