#include "service/AccountRequests.h"

#include "core/Events.h"
#include "platform/LocalLinkEndpoint.h"
#include "printing/SpoolerJson.h"
#include "protocol/AccountRequestClient.h"
#include "service/ServiceLog.h"

#include <QFile>
#include <QJsonArray>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace quaylo {

namespace {

constexpr qsizetype kMaxHelperOutput = 64 * 1024;
constexpr int kMaxBrowserWaitMs = 60000;
const QStringList &traceSteps()
{
    static const QStringList steps{QStringLiteral("cookies"), QStringLiteral("cache"), QStringLiteral("history"),
                                   QStringLiteral("typed-urls")};
    return steps;
}

QJsonObject refusal(const QString &why)
{
    return {{QStringLiteral("error"), why}};
}

QJsonObject done(bool ok)
{
    return {{QStringLiteral("done"), ok}};
}

std::optional<std::uint32_t> numberOf(const QJsonObject &request, QStringView key)
{
    const QJsonValue value = request.value(key);
    const qint64 number = value.toInteger(-1);
    if (!value.isDouble() || number <= 0 || number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

} // namespace

AccountRequests::AccountRequests(TvnLocalConfig &config, platform::Spooler *spooler, Actions actions, QObject *owner)
    : QObject(owner),
      m_config(config),
      m_spooler(spooler),
      m_actions(std::move(actions)),
      m_kioskProgram(QString::fromStdString(platform::kioskProgramAccount()))
{
    // Whoever may connect is checked by the account the kernel tells, not by the file's mode.
    m_server.setSocketOptions(QLocalServer::WorldAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            accept(socket);
    });
}

bool AccountRequests::listen(const QString &path)
{
    m_server.close();
    QLocalServer::removeServer(path);
    if (m_server.listen(path))
        return true;
    qCWarning(lcService).noquote() << "cannot take requests for the customer's account at" << path << ":"
                                   << m_server.errorString();
    return false;
}

bool AccountRequests::isKioskProgram(const platform::PeerAccount &peer) const
{
    if (peer.privileged || m_kioskProgram.isEmpty() || QString::fromStdString(peer.name) != m_kioskProgram)
        return false;
    if (m_config.KioskAccount() != m_kioskProgram)
        return true;
    qCWarning(lcService).noquote() << "the kiosk program's account" << m_kioskProgram
                                   << "is also named the customer's (KioskAccount): nothing is done for it";
    return false;
}

std::optional<platform::PeerAccount> AccountRequests::customer() const
{
    const QString name = m_config.KioskAccount();
    const std::optional<std::string> id = m_actions.accountId(name.toStdString());
    if (!id) {
        qCWarning(lcService).noquote() << "the customer's account" << name << "(KioskAccount) does not exist";
        return std::nullopt;
    }
    return platform::PeerAccount{name.toStdString(), *id, false};
}

void AccountRequests::accept(QLocalSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const std::optional<platform::PeerAccount> peer = m_actions.peer(socket->socketDescriptor());
    if (!peer || !(peer->privileged || isKioskProgram(*peer))) {
        qCWarning(lcService).noquote() << "refused a request about the customer's account from"
                                       << (peer ? QString::fromStdString(peer->name)
                                                : QStringLiteral("an unknown account"))
                                       << "; only" << m_kioskProgram << "and the system may ask";
        socket->abort();
        socket->deleteLater();
        return;
    }
    const std::optional<platform::PeerAccount> customerAccount = customer();
    Asker asker{*peer, m_config.KioskAccount(), customerAccount ? customerAccount->id : std::string()};
    auto buffer = std::make_shared<QByteArray>();
    QPointer<QLocalSocket> guarded(socket);
    const Respond respond = [guarded](const QJsonObject &answer) {
        if (!guarded)
            return; // the kiosk went away meanwhile
        guarded->write(accountrequests::encode(answer));
        guarded->disconnectFromServer();
    };
    QTimer::singleShot(RequestTimeoutMs, socket, [guarded, buffer] {
        if (guarded && !buffer->endsWith('\n'))
            guarded->abort();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, asker, respond] {
        if (buffer->contains('\n'))
            return; // one request a connection
        *buffer += socket->read(accountrequests::MaxRequest + 1 - buffer->size());
        const qsizetype end = buffer->indexOf('\n');
        if (end < 0) {
            if (buffer->size() > accountrequests::MaxRequest) {
                qCWarning(lcService) << "refused a request about the customer's account longer than"
                                     << accountrequests::MaxRequest << "bytes";
                socket->abort();
            }
            return;
        }
        buffer->truncate(end + 1);
        const std::optional<QJsonObject> request = accountrequests::decode(QByteArrayView(*buffer).first(end));
        if (!request) {
            respond(refusal(QStringLiteral("not a request")));
            return;
        }
        if (asker.customerId.empty()) {
            respond(refusal(QStringLiteral("no account %1").arg(asker.customer)));
            return;
        }
        try {
            handle(asker, *request, respond);
        } catch (...) {
            qCWarning(lcService).noquote()
                << "a request about the customer's account failed:" << currentExceptionText();
            respond(refusal(QStringLiteral("failed")));
        }
    });
}

void AccountRequests::handle(const Asker &asker, const QJsonObject &request, const Respond &respond)
{
    const QString ask = request.value(QStringLiteral("ask")).toString();
    if (ask == QStringLiteral("traces")) {
        cleanTraces(asker, request, respond);
        return;
    }
    if (ask == QStringLiteral("processes"))
        return respond(processes(asker));
    if (ask == QStringLiteral("executable")) {
        const auto pid = numberOf(request, QStringLiteral("pid"));
        return respond({{QStringLiteral("executable"),
                         pid ? QString::fromStdString(m_actions.executable(*pid, asker.customerId)) : QString()}});
    }
    if (ask == QStringLiteral("end"))
        return respond(endProcess(asker, request));
    if (!m_spooler)
        return respond(refusal(QStringLiteral("no print spooler")));
    if (ask == QStringLiteral("printers"))
        return respond({{QStringLiteral("printers"), toJson(m_spooler->printers())}});
    if (ask == QStringLiteral("jobs"))
        return respond(jobs(asker, request.value(QStringLiteral("printer")).toString().toStdString()));
    if (ask == QStringLiteral("look"))
        return respond(look(asker));
    if (ask == QStringLiteral("hold") || ask == QStringLiteral("release") || ask == QStringLiteral("cancel")
        || ask == QStringLiteral("restart"))
        return respond(jobCommand(asker, ask, request));
    if (ask == QStringLiteral("pause-printer") || ask == QStringLiteral("resume-printer"))
        return respond(printerCommand(ask, request));
    respond(refusal(QStringLiteral("unknown request")));
}

QJsonObject AccountRequests::processes(const Asker &asker) const
{
    QJsonArray list;
    for (const platform::AccountProcess &process : m_actions.processes(asker.customerId)) {
        list.append(QJsonObject{{QStringLiteral("pid"), static_cast<qint64>(process.pid)},
                                {QStringLiteral("parent"), static_cast<qint64>(process.parent)},
                                {QStringLiteral("name"), QString::fromStdString(process.name)},
                                {QStringLiteral("started"), static_cast<qint64>(process.started)}});
    }
    return {{QStringLiteral("processes"), list}};
}

QJsonObject AccountRequests::endProcess(const Asker &asker, const QJsonObject &request) const
{
    const auto pid = numberOf(request, QStringLiteral("pid"));
    const bool ended = pid && m_actions.end(*pid, asker.customerId);
    if (ended)
        qCInfo(lcService).noquote() << "ended process" << *pid << "of" << asker.customer << "for the kiosk";
    else
        qCWarning(lcService).noquote() << "did not end process" << request.value(QStringLiteral("pid")).toInteger()
                                       << ": not one of" << asker.customer << "'s";
    return done(ended);
}

bool AccountRequests::mayHandle(const Asker &asker, const platform::SpoolJob &job) const
{
    const QString owner = QString::fromStdString(job.user);
    return asker.peer.privileged || owner == asker.customer || owner == QString::fromStdString(asker.peer.name);
}

QJsonObject AccountRequests::jobs(const Asker &asker, const std::string &printer) const
{
    std::vector<platform::SpoolJob> jobs = m_spooler->jobs(printer);
    std::erase_if(jobs, [&](const platform::SpoolJob &job) { return !mayHandle(asker, job); });
    return {{QStringLiteral("jobs"), toJson(jobs)}};
}

QJsonObject AccountRequests::look(const Asker &asker) const
{
    const std::vector<platform::SpoolPrinter> printers = m_spooler->printers();
    std::vector<platform::SpoolJob> jobs;
    for (const platform::SpoolPrinter &printer : printers) {
        for (platform::SpoolJob &job : m_spooler->jobs(printer.name)) {
            if (mayHandle(asker, job))
                jobs.push_back(std::move(job));
        }
    }
    return {{QStringLiteral("printers"), toJson(printers)}, {QStringLiteral("jobs"), toJson(jobs)}};
}

QJsonObject AccountRequests::jobCommand(const Asker &asker, const QString &command, const QJsonObject &request) const
{
    const std::string printer = request.value(QStringLiteral("printer")).toString().toStdString();
    const auto id = numberOf(request, QStringLiteral("job"));
    if (!id)
        return done(false);
    const std::vector<platform::SpoolJob> jobs = m_spooler->jobs(printer);
    const auto job = std::find_if(jobs.begin(), jobs.end(), [&](const platform::SpoolJob &j) { return j.id == *id; });
    if (job == jobs.end() || !mayHandle(asker, *job)) {
        qCWarning(lcService).noquote() << "did not" << command << "job" << *id << "on"
                                       << QString::fromStdString(printer) << ": no job of" << asker.customer
                                       << "or the kiosk there";
        return done(false);
    }
    if (command == QStringLiteral("hold"))
        return done(m_spooler->holdJob(printer, *id));
    if (command == QStringLiteral("release"))
        return done(m_spooler->releaseJob(printer, *id));
    if (command == QStringLiteral("cancel"))
        return done(m_spooler->cancelJob(printer, *id));
    return done(m_spooler->restartJob(printer, *id));
}

QJsonObject AccountRequests::printerCommand(const QString &command, const QJsonObject &request) const
{
    const std::string printer = request.value(QStringLiteral("printer")).toString().toStdString();
    const std::vector<platform::SpoolPrinter> printers = m_spooler->printers();
    if (std::none_of(printers.begin(), printers.end(),
                     [&](const platform::SpoolPrinter &p) { return p.name == printer; }))
        return done(false);
    return done(command == QStringLiteral("pause-printer") ? m_spooler->pausePrinter(printer)
                                                           : m_spooler->resumePrinter(printer));
}

void AccountRequests::cleanTraces(const Asker &asker, const QJsonObject &request, const Respond &respond)
{
    QStringList arguments{
        asker.customer,
        QString::number(std::clamp<qint64>(request.value(QStringLiteral("waitMs")).toInteger(), 0, kMaxBrowserWaitMs))};
    for (const auto &step : request.value(QStringLiteral("steps")).toArray()) {
        if (!traceSteps().contains(step.toString()))
            return respond(refusal(QStringLiteral("unknown clean-up step")));
        arguments << step.toString();
    }
    if (arguments.size() == 2)
        return respond({{QStringLiteral("problems"), QJsonArray()}});
    if (m_actions.tracesProgram.isEmpty() || !QFile::exists(m_actions.tracesProgram))
        return respond(refusal(QStringLiteral("no clean-up program")));
    auto *helper = new QProcess(this);
    helper->setProgram(m_actions.tracesProgram);
    helper->setArguments(arguments);
    helper->setProcessChannelMode(QProcess::SeparateChannels);
    helper->setProcessEnvironment(QProcessEnvironment());
    auto output = std::make_shared<QByteArray>();
    connect(helper, &QProcess::readyReadStandardOutput, helper, [helper, output] {
        const QByteArray more = helper->readAllStandardOutput();
        if (output->size() < kMaxHelperOutput)
            output->append(more.first(std::min(more.size(), kMaxHelperOutput - output->size())));
    });
    connect(helper, &QProcess::readyReadStandardError, helper, [helper] {
        for (const QByteArray &line : helper->readAllStandardError().split('\n')) {
            if (!line.trimmed().isEmpty())
                qCWarning(lcService).noquote() << QString::fromUtf8(line.left(1000));
        }
    });
    const QString customer = asker.customer;
    connect(helper, &QProcess::finished, this,
            [helper, output, respond, customer](int code, QProcess::ExitStatus status) {
                helper->deleteLater();
                output->append(helper->readAllStandardOutput().left(kMaxHelperOutput));
                if (status != QProcess::NormalExit || code != 0) {
                    qCWarning(lcService).noquote()
                        << "the browser clean-up for" << customer << "failed (exit" << code << ")";
                    return respond(refusal(QStringLiteral("the clean-up failed")));
                }
                QJsonArray problems;
                for (const QByteArray &line : output->split('\n')) {
                    if (!line.isEmpty())
                        problems.append(QString::fromUtf8(line));
                }
                respond({{QStringLiteral("problems"), problems}});
            });
    connect(helper, &QProcess::errorOccurred, this, [helper, respond](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qCWarning(lcService).noquote() << "cannot start the browser clean-up:" << helper->errorString();
        helper->deleteLater();
        respond(refusal(QStringLiteral("the clean-up did not start")));
    });
    QTimer::singleShot(arguments.at(1).toInt() + TracesGraceMs, helper, [helper] { helper->kill(); });
    qCInfo(lcService).noquote() << "cleaning the browser traces of" << customer << ":"
                                << arguments.mid(2).join(QStringLiteral(", "));
    helper->start();
}

} // namespace quaylo
