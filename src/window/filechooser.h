#pragma once
// The window's file and folder choosers, set up in one place.

#include <QFileDialog>
#include <QString>

class QWidget;

namespace zodizede::window {

// A chooser titled title, known by name (its object name), starting in the
// home folder and gone once closed: Qt's own dialog, the same on every
// desktop and one the tests can answer. The caller says what it chooses,
// then opens it.
QFileDialog* FileChooser(QWidget* parent, const QString& title, const QString& name);

}  // namespace zodizede::window
