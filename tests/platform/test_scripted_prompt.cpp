/*
 * Checks the scripted prompt double that window tests rely on: each scripted answer is taken only
 * by a prompt of its kind, and unused answers, unanswered prompts and messages a test never looked
 * at all become faults in scriptFaults(). A strict Scope fails the running test on such a fault; a
 * quiet Scope reports nothing.
 */
#include "tests/support/TestPrelude.h"
#include "tests/support/ScriptedPrompt.h"
#include <QTest>
#include <functional>

using namespace orv;
using namespace orv::test;

// The test double every window test relies on: it must not let a test pass
// that scripted something else than what the program asked.
class TestScriptedPrompt : public QObject {
    Q_OBJECT
private slots:
    // The file answer comes first in the script, yet input() takes neither it nor the Yes;
    // openFile() takes the file, and the Yes stays unused until the first question() call.
    void answersGoOnlyToPromptsOfTheirKind() {
        ScriptedPrompt p;
        p.answerFile("/tmp/x.mdb");
        p.answerYes();
        QCOMPARE(p.input("名字", "t", ""), QString()); // a file answer is no typed text
        QCOMPARE(p.openFile("打开", "", ""), QString("/tmp/x.mdb"));
        p.message("好", PromptIcon::Information, "t");
        QCOMPARE(p.kinds(), (QList<Shown::Kind>{Shown::Input, Shown::OpenFile, Shown::Message}));
        QCOMPARE(p.unanswered(), 1);
        QVERIFY(!p.scriptUsedUp());
        QCOMPARE(p.scriptFaults(), QString("unanswered input: 名字; 1 Yes/No answer(s) never asked for"));
        QVERIFY(p.question("是否？", PromptIcon::Question, "t"));
        QVERIFY(!p.question("再问？", PromptIcon::Question, "t")); // unscripted: No, and noted
        // The count is 2: the unanswered input and the second question.
        QCOMPARE(p.unanswered(), 2);
    }

    void aStrictScopeFailsItsTestOnAMismatch() {
        {
            // Quiet: the question goes unanswered, yet no failure is reported when the scope ends.
            ScriptedPrompt::Scope quiet(ScriptedPrompt::Scope::Quiet);
            Prompt::question("无人回答", PromptIcon::Question, QString());
        } // a quiet scope says nothing
        // With Continue, the next failure in this function counts as expected; the strict scope
        // ending with its No unused must supply that failure.
        QEXPECT_FAIL("", "the scope reports the unused answer", Continue);
        {
            ScriptedPrompt::Scope prompt;
            prompt->answerNo();
        }
        // Had the scope not failed, this check would meet the expected failure (XPASS).
        QVERIFY(true);
    }

    void aMessageTheTestNeverCheckedIsAFault() {
        // Each call starts a fresh double holding two unchecked messages; `look` decides which of
        // them count as seen.
        const auto faultsAfter = [](const std::function<void(ScriptedPrompt&)>& look) {
            ScriptedPrompt p;
            p.message("一", PromptIcon::Information, "t");
            p.message("二", PromptIcon::Warning, "t");
            look(p);
            return p.scriptFaults();
        };
        QCOMPARE(faultsAfter([](ScriptedPrompt&) {}), QString("unexpected message: 一; unexpected message: 二"));
        QCOMPARE(faultsAfter([](ScriptedPrompt& p) { p.texts(); }), QString());
        // lastText() marks only the latest message as seen, so the first still faults.
        QCOMPARE(faultsAfter([](ScriptedPrompt& p) { p.lastText(); }), QString("unexpected message: 一"));
        // clear() does not count as looking: both messages still fault.
        QCOMPARE(faultsAfter([](ScriptedPrompt& p) { p.clear(); }),
                 QString("unexpected message: 一; unexpected message: 二"));
        QCOMPARE(faultsAfter([](ScriptedPrompt& p) { p.ignoreMessages(); }), QString());
        // shown() marks only messages shown so far; one shown afterwards still faults.
        QCOMPARE(faultsAfter([](ScriptedPrompt& p) {
                     p.shown();
                     p.message("三", PromptIcon::None, "t");
                 }),
                 QString("unexpected message: 三"));
    }

    // The default scope is strict, and the answers are taken in script order, so nothing is left
    // over.
    void aMatchingScriptPasses() {
        ScriptedPrompt::Scope prompt;
        prompt->answerNo();
        prompt->answerInput("3");
        QVERIFY(!Prompt::question("是否？"));
        QCOMPARE(Prompt::input("几节？"), QString("3"));
        QVERIFY(prompt->scriptFaults().isEmpty());
    }
};

QTEST_MAIN(TestScriptedPrompt)
#include "test_scripted_prompt.moc"
