#pragma once
// zodizede-check's messages in the user's language (translations/), as bytes
// for the terminal. Each text is written out where it is used, inside
// QCoreApplication::translate with the context "zodizede-check", so that
// lupdate finds it:
//   Say(QCoreApplication::translate("zodizede-check", "has no medium"))

#include <QCoreApplication>
#include <QString>

#include <string>

namespace zodizede::cli {

inline std::string Say(const QString& text) { return text.toLocal8Bit().toStdString(); }
inline QString Arg(const std::string& bytes) {
  return QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace zodizede::cli
