#pragma once
// A phone's message store for the book's tests, made and filled by the real `quillet phone` tool:
// the volume of "T*OMNIA II" (My Storage/MMS/mms.edb) or "T*OMNIA" (Mits Store/MMS/mms.edb) under a
// device root of the test's choosing.

#include "RunProgram.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

#ifndef QUILLET_TOOL_PROGRAM
#error "QUILLET_TOOL_PROGRAM names the quillet tool"
#endif

struct Sms {
    QString sender;
    QString body;
    QString time; // YYYY/MM/DD HH:MM:SS
};

inline constexpr const char* kKbSender = "15881788";
inline constexpr const char* kBcSender = "15884000";
inline constexpr const char* kTongyangSender = "15882600";

class PhoneStoreTool {
public:
    // The volume of the device type (1 T*OMNIA II, 0 T*OMNIA) under root.
    static QString volumeUnder(const QString& root, int deviceType = 1)
    {
        return QDir(root).filePath(deviceType == 0 ? QStringLiteral("Mits Store/MMS/mms.edb")
                                                   : QStringLiteral("My Storage/MMS/mms.edb"));
    }

    // `quillet phone create`; the tool's output goes to output().
    bool create(const QString& volume) { return run({"phone", "create", volume}, {}); }

    // `quillet phone deliver --jsonl`, all messages in one run.
    bool deliver(const QString& volume, const std::vector<Sms>& messages)
    {
        QByteArray lines;
        for (const Sms& sms : messages) {
            const QJsonObject object{{"sender", sms.sender}, {"body", sms.body}, {"time", sms.time}};
            lines += QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
        }
        return run({"phone", "deliver", volume, "--jsonl"}, lines);
    }

    const QString& output() const { return output_; }

private:
    bool run(const QStringList& arguments, const QByteArray& input)
    {
        std::vector<std::string> words;
        for (const QString& argument : arguments)
            words.push_back(argument.toStdString());
        const ProgramRun tool = runProgram(QUILLET_TOOL_PROGRAM, words, std::string_view(input.constData(), input.size()));
        output_ = QString::fromStdString(tool.out + tool.err);
        return tool.exitStatus == 0;
    }

    QString output_;
};
