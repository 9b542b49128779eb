/*
 * Turns the text of a PL/SQL block into a Program in two stages: lex cuts the text into tokens,
 * then a recursive-descent Parser walks them with the index p_. It builds Ast nodes and resolves
 * names at once to numbered slots through a stack of scopes, so a variable must be declared before
 * its use is parsed. SQL that the database must evaluate is copied from the source text by
 * makeTemplate, with block variables replaced by generated binds. Malformed or unsupported syntax
 * that the parser meets is reported as ORA-06550 with line and column.
 */
#include "platform/plsql/Parser.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/data/Connection.h"
#include "platform/dialect/DatabaseLink.h"

namespace plsql {
namespace {

// Ident is an unquoted name and may be a keyword. QIdent is a quoted one, which isWord never
// matches, so a quoted "BEGIN" is a name and not a keyword.
enum class T { Ident, QIdent, Number, String, Bind, Op, End };

// pos and end delimit the token in the source, so its original spelling can be copied later, while
// up holds the form used for comparing. For the literal 'it''s', up is it's, and pos to end still
// covers the quotes.
struct Token {
    T t = T::End;
    std::string up;      // identifiers upper case; string contents; bind name; operator text
    size_t pos = 0;
    size_t end = 0;
    int line = 1;
    int col = 1;
    std::string link;    // a database link after the name ("MASTER")
};

// Bytes from 0x80 up count as name characters, so a multibyte character inside a name is not cut
// in two.
bool identChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

std::string upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Puts the position into the message in Oracle's "line, column" form and passes the whole block
// text along as the failed statement.
[[noreturn]] void failAt(const std::string& text, int line, int col, const std::string& msg) {
    throw data::DatabaseError("ORA-06550", "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + msg,
                              text);
}

// Walks the text once and leaves out space and comments, which stay recoverable because tokens
// keep their offsets. The End token appended last lets the parser read the current token without a
// bounds check.
std::vector<Token> lex(const std::string& s) {
    std::vector<Token> out;
    size_t i = 0;
    int line = 1;
    size_t lineStart = 0;
    // i moves forward only through this lambda, so line and lineStart stay right even when a
    // comment or a string spans several lines.
    auto advanceTo = [&](size_t to) {
        for (; i < to; ++i)
            if (s[i] == '\n') { ++line; lineStart = i + 1; }
    };
    while (i < s.size()) {
        unsigned char c = s[i];
        if (std::isspace(c)) { advanceTo(i + 1); continue; }
        // An @ after a name, with or without space between, is folded into that name's token.
        // Moving the token's end past the link makes later copies of the source text include it.
        if (c == '@' && !out.empty() && (out.back().t == T::Ident || out.back().t == T::QIdent)) {
            std::string link;
            size_t e = dialect::readDatabaseLink(s, i, link);
            if (link.empty()) failAt(s, line, int(i - lineStart + 1), "PLS-00103: database link name expected after @");
            // the link stays with the name: in the statements' text and in the routine called
            out.back().link = link;
            advanceTo(e);
            out.back().end = e;
            continue;
        }
        if (s.compare(i, 2, "--") == 0) {
            size_t e = s.find('\n', i);
            advanceTo(e == std::string::npos ? s.size() : e);
            continue;
        }
        if (s.compare(i, 2, "/*") == 0) {
            size_t e = s.find("*/", i + 2);
            if (e == std::string::npos) failAt(s, line, int(i - lineStart + 1), "PLS-00103: unterminated comment");
            advanceTo(e + 2);
            continue;
        }
        Token t;
        t.pos = i;
        t.line = line;
        t.col = int(i - lineStart + 1);
        if (std::isalpha(c) || c >= 0x80) {
            size_t e = i;
            while (e < s.size() && identChar(s[e])) ++e;
            t.t = T::Ident;
            t.up = upper(s.substr(i, e - i));
            advanceTo(e);
        } else if (c == '"') {
            size_t e = s.find('"', i + 1);
            if (e == std::string::npos) failAt(s, line, t.col, "PLS-00103: unterminated quoted identifier");
            t.t = T::QIdent;
            t.up = s.substr(i + 1, e - i - 1);
            advanceTo(e + 1);
        } else if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            size_t e = i;
            while (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) ++e;
            // A point followed by a second point belongs to the range operator: 1..10 gives the
            // tokens 1, .. and 10, while 1.5 and .5 are single numbers.
            if (e < s.size() && s[e] == '.' && !(e + 1 < s.size() && s[e + 1] == '.')) {
                ++e;
                while (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) ++e;
            }
            // The exponent is taken only when a digit follows, after an optional sign. Otherwise
            // the number ends before the letter, so 5ELSE gives the number 5 and the word ELSE.
            if (e < s.size() && (s[e] == 'e' || s[e] == 'E')) {
                size_t f = e + 1;
                if (f < s.size() && (s[f] == '+' || s[f] == '-')) ++f;
                if (f < s.size() && std::isdigit(static_cast<unsigned char>(s[f]))) {
                    e = f;
                    while (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) ++e;
                }
            }
            t.t = T::Number;
            t.up = s.substr(i, e - i);
            advanceTo(e);
        } else if (c == '\'') {
            std::string v;
            size_t e = i + 1;
            for (;;) {
                if (e >= s.size()) failAt(s, line, t.col, "PLS-00103: unterminated string literal");
                if (s[e] == '\'') {
                    // Two quotes in a row stand for one quote inside the literal and do not end
                    // it.
                    if (e + 1 < s.size() && s[e + 1] == '\'') { v += '\''; e += 2; continue; }
                    break;
                }
                v += s[e++];
            }
            t.t = T::String;
            t.up = v;
            advanceTo(e + 1);
        } else if (c == ':' && i + 1 < s.size() && (identChar(s[i + 1]) || s[i + 1] == '"')) {
            // A colon starts a bind when a name character or a double quote follows, so := falls
            // through to the operators and :1 is a bind. The bind name keeps its case, while
            // unquoted identifiers are upper-cased.
            size_t e = i + 1;
            if (s[e] == '"') {
                size_t q = s.find('"', e + 1);
                if (q == std::string::npos) failAt(s, line, t.col, "PLS-00103: unterminated bind name");
                t.up = s.substr(e + 1, q - e - 1);
                e = q + 1;
            } else {
                while (e < s.size() && identChar(s[e])) ++e;
                t.up = s.substr(i + 1, e - i - 1);
            }
            t.t = T::Bind;
            advanceTo(e);
        } else {
            // One character is the default and a listed pair takes its place, so <= is one token
            // and not < followed by =. An unknown character also becomes an operator token, left
            // for the parser to judge.
            static const char* two[] = {":=", "=>", "..", "||", "<=", ">=", "<>", "!=", "^=", "~=", "<<", ">>", "**"};
            t.t = T::Op;
            t.up = std::string(1, char(c));
            for (auto op : two)
                if (s.compare(i, 2, op) == 0) { t.up = op; break; }
            advanceTo(i + t.up.size());
        }
        t.end = i;
        out.push_back(std::move(t));
    }
    Token e;
    e.t = T::End;
    e.pos = e.end = s.size();
    e.line = line;
    e.col = int(s.size() - lineStart + 1);
    out.push_back(e);
    return out;
}

// Oracle error numbers of the predefined exceptions this interpreter knows.
const std::map<std::string, int>& predefined() {
    // Both WHEN and RAISE look their names up here; a name that is missing is refused while
    // parsing, before the block has run a statement.
    static const std::map<std::string, int> m = {
        {"NO_DATA_FOUND", 1403}, {"DUP_VAL_ON_INDEX", 1}, {"TOO_MANY_ROWS", 1422},
        {"ZERO_DIVIDE", 1476},   {"VALUE_ERROR", 6502},   {"INVALID_NUMBER", 1722},
    };
    return m;
}

// SQL functions without arguments that may stand alone in an expression.
bool sqlPseudo(const std::string& n) {
    // An undotted, undeclared name that is not called must be in this set, or parseNameExpr fails
    // with PLS-00201 instead of sending it to the database.
    static const std::set<std::string> s = {"SYSDATE", "SYSTIMESTAMP", "USER", "UID", "CURRENT_DATE",
                                            "CURRENT_TIMESTAMP", "LOCALTIMESTAMP", "SESSIONTIMEZONE", "DBTIMEZONE"};
    return s.count(n) > 0;
}

// One Parser serves one parse. Except where parseNameExpr catches an error, a throw leaves p_, the
// depths and the scopes as they stood, so the object must then be dropped. It refers to the
// caller's text, which must outlive it; the Program gets its own copy.
class Parser {
public:
    explicit Parser(const std::string& text) : text_(text), toks_(lex(text)) { prog_ = std::make_shared<Program>(); }

    std::shared_ptr<const Program> run() {
        prog_->text = text_;
        const Token& t = cur();
        if (!(isWord("BEGIN") || isWord("DECLARE"))) fail(t, "PLS-00103: a block must start with BEGIN or DECLARE");
        parseBlock(prog_->block);
        // A / after the block, as SQL*Plus scripts have it, is accepted and skipped. Another token
        // left over here is an error.
        if (isOp("/")) ++p_;
        if (cur().t != T::End) fail(cur(), "PLS-00103: Encountered the symbol \"" + shown(cur()) + "\" after the end of the block");
        return prog_;
    }

private:
    const std::string& text_;
    std::vector<Token> toks_;
    // Index of the next token to read. A parse method starts on the first token of its construct
    // and leaves p_ just behind the last one.
    size_t p_ = 0;
    std::shared_ptr<Program> prog_;
    // One map from name to slot per open block or FOR loop, the innermost last.
    std::vector<std::map<std::string, int>> scopes_;
    // Number of loops open around the current token. Nested blocks do not reset it, so EXIT inside
    // a BEGIN ... END within a loop is accepted.
    int loopDepth_ = 0;
    // Number of handler bodies open around the current token; a RAISE without a name is allowed
    // while it is above 0, also in a block nested in the handler.
    int handlerDepth_ = 0;

    // ---- tokens ----
    const Token& cur() const { return toks_[p_]; }
    // Clamps to the End token, so looking several tokens ahead near the end of the text is
    // allowed.
    const Token& at(size_t i) const { return toks_[std::min(i, toks_.size() - 1)]; }
    bool isWord(const char* w, size_t i) const { return at(i).t == T::Ident && at(i).up == w; }
    bool isWord(const char* w) const { return isWord(w, p_); }
    bool isOp(const char* o, size_t i) const { return at(i).t == T::Op && at(i).up == o; }
    bool isOp(const char* o) const { return isOp(o, p_); }

    std::string shown(const Token& t) const {
        if (t.t == T::End) return "end-of-file";
        return text_.substr(t.pos, t.end - t.pos);
    }
    [[noreturn]] void fail(const Token& t, const std::string& msg) const { failAt(text_, t.line, t.col, msg); }
    [[noreturn]] void unsupported(const Token& t, const std::string& what) const {
        fail(t, "construct not supported by this driver: " + what);
    }
    [[noreturn]] void unexpected(const std::string& expecting) const {
        fail(cur(), "PLS-00103: Encountered the symbol \"" + shown(cur()) + "\" when expecting " + expecting);
    }
    void expectWord(const char* w) {
        if (!isWord(w)) unexpected(w);
        ++p_;
    }
    void expectOp(const char* o) {
        if (!isOp(o)) unexpected(std::string("\"") + o + "\"");
        ++p_;
    }
    std::string ident() {
        if (cur().t != T::Ident && cur().t != T::QIdent) unexpected("an identifier");
        return toks_[p_++].up;
    }
    // "@LINK" of the name just read (a routine of the linked database), or "".
    std::string linkOfLastName() const {
        return p_ > 0 && !toks_[p_ - 1].link.empty() ? "@" + toks_[p_ - 1].link : std::string();
    }

    // ---- scopes ----
    int lookup(const std::string& name) const {
        // Searches from the innermost scope outwards, so an inner declaration hides an outer one
        // of the same name.
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            auto f = it->find(name);
            if (f != it->end()) return f->second;
        }
        return -1;
    }
    int addSlot(const std::string& name, VarType type, bool record, bool readOnly, const Token& where) {
        // Checks the innermost scope alone: hiding an outer name is legal, declaring a name twice
        // in one block is not.
        if (scopes_.back().count(name)) fail(where, "PLS-00371: at most one declaration for '" + name + "' is permitted");
        // Slots are numbered across the whole program and are not reused when a scope closes, so
        // two blocks that each declare X get two slots. The four slot vectors must grow together,
        // since one slot number indexes them all.
        int slot = int(prog_->slotTypes.size());
        prog_->slotTypes.push_back(type);
        prog_->slotNames.push_back(name);
        prog_->slotIsRecord.push_back(record);
        prog_->slotReadOnly.push_back(readOnly);
        scopes_.back()[name] = slot;
        return slot;
    }
    int varSlot(const Token& t) const {
        // Tokens that are not names give -1, so a string literal whose text equals a variable's
        // name is not taken for the variable. Records count as absent here too; recordSlot finds
        // those.
        if (t.t != T::Ident && t.t != T::QIdent) return -1;
        int s = lookup(t.up);
        return s >= 0 && !prog_->slotIsRecord[s] ? s : -1;
    }
    int recordSlot(const Token& t) const {
        if (t.t != T::Ident && t.t != T::QIdent) return -1;
        int s = lookup(t.up);
        return s >= 0 && prog_->slotIsRecord[s] ? s : -1;
    }

    // ---- blocks and declarations ----
    void parseBlock(Block& b) {
        // This scope stays open through the exception handlers, so they can use the block's own
        // variables, and closes after END.
        scopes_.emplace_back();
        if (isWord("DECLARE")) {
            ++p_;
            while (!isWord("BEGIN")) {
                if (cur().t == T::End) unexpected("BEGIN");
                parseDecl(b);
            }
        }
        expectWord("BEGIN");
        b.body = parseStatements();
        if (b.body.empty()) unexpected("a statement");
        if (isWord("EXCEPTION")) {
            ++p_;
            if (!isWord("WHEN")) unexpected("WHEN");
            while (isWord("WHEN")) parseHandler(b);
        }
        expectWord("END");
        // Skips an optional name after END without comparing it with anything.
        if (cur().t == T::Ident && !isOp(";")) ++p_;   // END name;
        expectOp(";");
        scopes_.pop_back();
    }

    void parseDecl(Block& b) {
        const Token& start = cur();
        static const std::map<std::string, std::string> refused = {
            {"CURSOR", "CURSOR declaration"}, {"TYPE", "TYPE declaration"}, {"SUBTYPE", "SUBTYPE declaration"},
            {"PRAGMA", "PRAGMA"},             {"PROCEDURE", "local procedure"}, {"FUNCTION", "local function"}};
        // Names the refused construct in the error; without this, CURSOR c would be read as a
        // variable called CURSOR of type C. A quoted name is not looked up, so it can still name a
        // variable.
        if (start.t == T::Ident) {
            auto r = refused.find(start.up);
            if (r != refused.end()) unsupported(start, r->second);
        }
        VarDecl d;
        d.name = ident();
        if (isWord("CONSTANT")) { d.constant = true; ++p_; }
        if (isWord("EXCEPTION")) unsupported(cur(), "user-defined exception");
        d.type = parseType(d.typeOfSlot);
        if (isWord("NOT")) {
            ++p_;
            expectWord("NULL");
            d.type.notNull = true;
        }
        if (isOp(":=") || isWord("DEFAULT")) {
            ++p_;
            d.init = parseExpr();
        } else if (d.constant || d.type.notNull) {
            fail(cur(), "PLS-00218: a variable declared NOT NULL or CONSTANT must have an initialization assignment");
        }
        expectOp(";");
        // The name is added after its initial value has been parsed, so in x NUMBER := x the
        // right-hand x is an outer variable, or an error if there is none.
        d.slot = addSlot(d.name, d.type, false, d.constant, start);
        b.decls.push_back(std::move(d));
    }

    int intArg() {
        if (cur().t != T::Number) unexpected("a number");
        return std::atoi(toks_[p_++].up.c_str());
    }

    VarType parseType(int& typeOfSlot) {
        const Token& t = cur();
        VarType vt;
        // name%TYPE, table.column%TYPE, table%ROWTYPE
        size_t q = p_;
        while ((at(q).t == T::Ident || at(q).t == T::QIdent) && isOp(".", q + 1)) q += 2;
        // q now stands on the last part of the name. For x%TYPE it equals p_ and x must be a
        // declared variable; for emp.sal%TYPE it is p_ + 2, and the type stays Any because the
        // column is not looked up here.
        if ((at(q).t == T::Ident || at(q).t == T::QIdent) && isOp("%", q + 1)) {
            if (isWord("ROWTYPE", q + 2)) unsupported(at(q + 2), "%ROWTYPE");
            if (!isWord("TYPE", q + 2)) fail(at(q + 2), "PLS-00103: expected TYPE after %");
            if (q == p_) {
                int s = varSlot(t);
                if (s < 0) fail(t, "PLS-00201: identifier '" + t.up + "' must be declared");
                typeOfSlot = s;
                vt = prog_->slotTypes[s];
                // Kind, length, precision and scale are copied, but NOT NULL is not, so the new
                // variable needs no initial value on that account.
                vt.notNull = false;
            }
            p_ = q + 3;
            return vt;
        }
        std::string n = ident();
        if (n == "NUMBER" || n == "NUMERIC" || n == "DECIMAL" || n == "DEC") {
            vt.kind = VarType::Number;
            if (isOp("(")) {
                ++p_;
                if (isOp("*")) ++p_;
                else vt.precision = intArg();
                if (isOp(",")) {
                    ++p_;
                    bool neg = isOp("-");
                    if (neg) ++p_;
                    vt.scale = intArg() * (neg ? -1 : 1);
                } else if (vt.precision > 0) {
                    vt.scale = 0;
                }
                expectOp(")");
                // NUMBER(5) has an implied scale of 0 and becomes Integer, as does NUMBER(*,0).
                // NUMBER(9,2) and NUMBER(12,-3) stay Number, and NUMBER(*) keeps scale -1, the
                // mark for none given.
                if (vt.scale == 0) vt.kind = VarType::Integer;
            }
        } else if (n == "INTEGER" || n == "INT" || n == "SMALLINT" || n == "PLS_INTEGER" || n == "BINARY_INTEGER" ||
                   n == "NATURAL" || n == "POSITIVE" || n == "SIMPLE_INTEGER") {
            vt.kind = VarType::Integer;
        } else if (n == "FLOAT" || n == "REAL" || n == "BINARY_DOUBLE" || n == "BINARY_FLOAT") {
            vt.kind = VarType::Number;
        } else if (n == "DOUBLE") {
            expectWord("PRECISION");
            vt.kind = VarType::Number;
        } else if (n == "VARCHAR2" || n == "VARCHAR" || n == "NVARCHAR2") {
            vt.kind = VarType::Varchar;
            expectOp("(");
            vt.length = intArg();
            // BYTE or CHAR is read and dropped; the length is kept as the plain number.
            if (isWord("BYTE") || isWord("CHAR")) ++p_;
            expectOp(")");
        } else if (n == "CLOB" || n == "LONG" || n == "NCLOB") {
            // These types take no length, so length stays 0.
            vt.kind = VarType::Varchar;
        } else if (n == "DATE" || n == "TIMESTAMP") {
            vt.kind = VarType::Date;
            if (isOp("(")) { ++p_; intArg(); expectOp(")"); }
        } else if (n == "BOOLEAN") {
            vt.kind = VarType::Boolean;
        } else if (n == "BLOB" || n == "RAW") {
            vt.kind = VarType::Any;
            if (isOp("(")) { ++p_; intArg(); expectOp(")"); }
        } else {
            unsupported(t, "type " + n);
        }
        return vt;
    }

    void parseHandler(Block& b) {
        expectWord("WHEN");
        Handler h;
        // Names joined by OR gather in one Handler: WHEN NO_DATA_FOUND OR ZERO_DIVIDE gives the
        // codes 1403 and 1476.
        for (;;) {
            const Token& t = cur();
            std::string n = ident();
            if (n == "OTHERS") {
                h.others = true;
            } else {
                auto f = predefined().find(n);
                if (f == predefined().end()) unsupported(t, "exception " + n);
                h.codes.push_back(f->second);
            }
            if (!isWord("OR")) break;
            ++p_;
        }
        expectWord("THEN");
        // Raised around the body alone, so that a RAISE without a name can be told from one that
        // stands outside a handler.
        ++handlerDepth_;
        h.body = parseStatements();
        --handlerDepth_;
        if (h.body.empty()) unexpected("a statement");
        b.handlers.push_back(std::move(h));
    }

    // ---- statements ----
    bool atListEnd() const {
        // These words end a list whichever construct is open, and the caller then checks that the
        // word suits it. A stray ELSE in a block's body, for instance, ends the body and then
        // fails because END was expected.
        return cur().t == T::End || isWord("END") || isWord("ELSIF") || isWord("ELSE") || isWord("EXCEPTION") ||
               isWord("WHEN");
    }

    StmtList parseStatements() {
        StmtList out;
        while (!atListEnd()) out.push_back(parseStatement());
        return out;
    }

    StmtPtr make(Stmt::Kind k, const Token& t) {
        auto s = std::make_unique<Stmt>();
        s->kind = k;
        s->line = t.line;
        return s;
    }

    StmtPtr parseStatement() {
        const Token& t = cur();
        if (isOp("<<")) unsupported(t, "label");
        if (t.t == T::Bind) {
            auto s = make(Stmt::Assign, t);
            s->target.kind = Target::Bind;
            s->target.name = t.up;
            ++p_;
            expectOp(":=");
            s->expr = parseExpr();
            expectOp(";");
            return s;
        }
        if (t.t != T::Ident && t.t != T::QIdent) unexpected("a statement");
        // A quoted name leaves w empty, so it matches none of the keywords below and reaches
        // parseNameStatement.
        const std::string& w = t.t == T::Ident ? t.up : std::string();
        if (w == "BEGIN" || w == "DECLARE") {
            auto s = make(Stmt::Nested, t);
            s->block = std::make_unique<Block>();
            parseBlock(*s->block);
            return s;
        }
        if (w == "IF") return parseIf();
        if (w == "LOOP" || w == "WHILE") return parseLoop();
        if (w == "FOR") return parseFor();
        if (w == "EXIT") {
            if (loopDepth_ == 0) fail(t, "PLS-00376: illegal EXIT statement; it must appear inside a loop");
            auto s = make(Stmt::Exit, t);
            ++p_;
            if (isWord("WHEN")) {
                ++p_;
                s->expr = parseExpr();
            } else if (cur().t == T::Ident) {
                unsupported(cur(), "EXIT with a label");
            }
            expectOp(";");
            return s;
        }
        if (w == "NULL" && isOp(";", p_ + 1)) {
            p_ += 2;
            return make(Stmt::Null, t);
        }
        if (w == "RAISE") {
            auto s = make(Stmt::Raise, t);
            ++p_;
            if (isOp(";")) {
                if (handlerDepth_ == 0) fail(t, "PLS-00367: a RAISE statement with no exception name must be inside an exception handler");
            } else {
                const Token& n = cur();
                auto f = predefined().find(ident());
                if (f == predefined().end()) unsupported(n, "exception " + n.up);
                s->code = f->second;
            }
            expectOp(";");
            return s;
        }
        if (w == "COMMIT" || w == "ROLLBACK") {
            auto s = make(w == "COMMIT" ? Stmt::Commit : Stmt::Rollback, t);
            ++p_;
            if (isWord("WORK")) ++p_;
            if (isWord("TO")) unsupported(cur(), "ROLLBACK TO SAVEPOINT");
            if (!isOp(";")) unsupported(cur(), w + " with options");
            ++p_;
            return s;
        }
        if (w == "SELECT" || w == "WITH") return parseSelectInto();
        if (w == "INSERT" || w == "UPDATE" || w == "DELETE") return parseDml();
        // LOCK is a keyword only before TABLE, so a routine named LOCK can still be called. Both
        // statements go to the database as plain SQL, with no INTO list to take out.
        if (w == "MERGE" || (w == "LOCK" && isWord("TABLE", p_ + 1))) {
            auto s = make(Stmt::Sql, t);
            auto idx = statementTokens();
            s->sql = makeTemplate(idx);
            return s;
        }
        // Without this table these words would reach parseNameStatement and be read as routine
        // calls: RETURN; would become a call of a routine named RETURN.
        static const std::map<std::string, std::string> refused = {
            {"RETURN", "RETURN statement"},   {"GOTO", "GOTO statement"},      {"CASE", "CASE statement"},
            {"OPEN", "OPEN cursor"},          {"FETCH", "FETCH"},              {"CLOSE", "CLOSE cursor"},
            {"EXECUTE", "EXECUTE IMMEDIATE"}, {"SAVEPOINT", "SAVEPOINT"},      {"SET", "SET TRANSACTION"},
            {"CONTINUE", "CONTINUE"},         {"FORALL", "FORALL"},            {"PIPE", "PIPE ROW"},
            {"CREATE", "DDL"},                {"ALTER", "DDL"},                {"DROP", "DDL"},
            {"TRUNCATE", "DDL"},              {"GRANT", "DDL"}};
        auto r = refused.find(w);
        if (r != refused.end()) unsupported(t, r->second);
        return parseNameStatement();
    }

    StmtPtr parseIf() {
        auto s = make(Stmt::If, cur());
        ++p_;
        s->conds.push_back(parseExpr());
        expectWord("THEN");
        s->branches.push_back(nonEmpty(parseStatements()));
        while (isWord("ELSIF")) {
            ++p_;
            s->conds.push_back(parseExpr());
            expectWord("THEN");
            s->branches.push_back(nonEmpty(parseStatements()));
        }
        if (isWord("ELSE")) {
            ++p_;
            s->branches.push_back(nonEmpty(parseStatements()));
        }
        expectWord("END");
        expectWord("IF");
        expectOp(";");
        return s;
    }

    StmtList nonEmpty(StmtList l) {
        if (l.empty()) unexpected("a statement");
        return l;
    }

    // Shared by all loop forms and entered on the word LOOP. A FOR loop's caller opens the scope
    // of the loop variable before this call and closes it after, so the name is visible in the
    // body alone.
    void parseLoopBody(Stmt& s) {
        expectWord("LOOP");
        ++loopDepth_;
        s.body = nonEmpty(parseStatements());
        --loopDepth_;
        expectWord("END");
        expectWord("LOOP");
        if (cur().t == T::Ident) ++p_;
        expectOp(";");
    }

    StmtPtr parseLoop() {
        const Token& t = cur();
        if (isWord("WHILE")) {
            auto s = make(Stmt::While, t);
            ++p_;
            s->expr = parseExpr();
            parseLoopBody(*s);
            return s;
        }
        auto s = make(Stmt::Loop, t);
        parseLoopBody(*s);
        return s;
    }

    StmtPtr parseFor() {
        const Token& t = cur();
        ++p_;
        const Token& nameTok = cur();
        std::string name = ident();
        expectWord("IN");
        // A parenthesis followed by SELECT or WITH marks a query loop; FOR i IN (a) .. b goes on
        // to the range form below.
        if (isOp("(") && (isWord("SELECT", p_ + 1) || isWord("WITH", p_ + 1))) {
            auto s = make(Stmt::ForQuery, t);
            size_t open = p_;
            size_t close = matchParen(open);
            std::vector<size_t> idx;
            for (size_t i = open + 1; i < close; ++i) idx.push_back(i);
            // Built before the loop's scope opens, so the query does not see its own record: the
            // same name inside it means an outer variable or record, or plain SQL.
            s->sql = makeTemplate(idx);
            p_ = close + 1;
            scopes_.emplace_back();
            s->target.kind = Target::Var;
            // The record gets a slot of its own, flagged as a record and read-only, with type Any
            // because the columns are not known while parsing.
            s->target.slot = addSlot(name, VarType{}, true, true, nameTok);
            s->target.name = name;
            parseLoopBody(*s);
            scopes_.pop_back();
            return s;
        }
        // A single name directly before LOOP cannot be a range, which needs .. and an upper bound.
        if ((cur().t == T::Ident) && isWord("LOOP", p_ + 1)) unsupported(cur(), "FOR loop over a named cursor");
        auto s = make(Stmt::ForRange, t);
        if (isWord("REVERSE")) { s->reverse = true; ++p_; }
        // Both bounds are parsed before the index is declared, so in FOR i IN i .. 10 the second i
        // is an outer variable. parseExpr stops at .. because no expression rule takes that token.
        s->expr = parseExpr();
        expectOp("..");
        s->expr2 = parseExpr();
        scopes_.emplace_back();
        VarType it;
        it.kind = VarType::Integer;
        s->target.kind = Target::Var;
        // The index is read-only, so an assignment to it in the body fails with PLS-00363.
        s->target.slot = addSlot(name, it, false, true, nameTok);
        s->target.name = name;
        parseLoopBody(*s);
        scopes_.pop_back();
        return s;
    }

    // Tokens of an SQL statement up to its ';' (consumed).
    std::vector<size_t> statementTokens() {
        // Holds token positions rather than text, so that callers can leave out part of the
        // statement, such as an INTO list, before makeTemplate joins the rest.
        std::vector<size_t> idx;
        int depth = 0;
        for (;;) {
            const Token& t = cur();
            if (t.t == T::End) unexpected("\";\"");
            if (isOp(";") && depth == 0) break;
            if (isOp("(")) ++depth;
            if (isOp(")")) --depth;
            idx.push_back(p_++);
        }
        ++p_;
        return idx;
    }

    // Index (into idx) of the first word `w` at parenthesis depth 0, from `from`.
    size_t findTop(const std::vector<size_t>& idx, const char* w, size_t from = 0) const {
        // Depth is counted from the start of idx even when from is larger, since the level at from
        // is not known otherwise. In SELECT (SELECT MAX(a) FROM t) INTO x FROM u the first FROM
        // lies at depth 1 and is not a match.
        int depth = 0;
        for (size_t k = 0; k < idx.size(); ++k) {
            if (isOp("(", idx[k])) ++depth;
            else if (isOp(")", idx[k])) --depth;
            else if (k >= from && depth == 0 && isWord(w, idx[k])) return k;
        }
        return std::string::npos;
    }

    // INTO targets between idx[from] and idx[to]: variables or binds separated by commas.
    std::vector<Target> targets(const std::vector<size_t>& idx, size_t from, size_t to) {
        std::vector<Target> out;
        size_t k = from;
        for (;;) {
            // Reached with an empty list or after a trailing comma, as in INTO a, FROM t. The min
            // keeps the error position inside idx when to is its end.
            if (k >= to) fail(at(idx[std::min(k, idx.size() - 1)]), "PLS-00103: expected an INTO target");
            const Token& t = at(idx[k]);
            Target tg;
            if (t.t == T::Bind) {
                tg.kind = Target::Bind;
                tg.name = t.up;
            } else {
                if (recordSlot(t) >= 0) unsupported(t, "INTO a record");
                tg = assignTarget(t);
            }
            out.push_back(tg);
            ++k;
            if (k == to) break;
            if (!isOp(",", idx[k])) fail(at(idx[k]), "PLS-00103: Encountered the symbol \"" + shown(at(idx[k])) + "\" in an INTO list");
            ++k;
        }
        return out;
    }

    Target assignTarget(const Token& t) const {
        if (t.t == T::Bind) {
            Target tg;
            tg.kind = Target::Bind;
            tg.name = t.up;
            return tg;
        }
        // Assignments and INTO lists both come through here, so an undeclared name, a record, a
        // constant or a loop index is refused alike in the two.
        int s = lookup(t.up);
        if (s < 0) fail(t, "PLS-00201: identifier '" + t.up + "' must be declared");
        if (prog_->slotIsRecord[s]) unsupported(t, "assignment to a record");
        if (prog_->slotReadOnly[s]) fail(t, "PLS-00363: expression '" + t.up + "' cannot be used as an assignment target");
        Target tg;
        tg.kind = Target::Var;
        tg.slot = s;
        tg.name = t.up;
        return tg;
    }

    StmtPtr parseSelectInto() {
        const Token& t = cur();
        auto idx = statementTokens();
        size_t into = findTop(idx, "INTO");
        if (into == std::string::npos) fail(t, "PLS-00428: an INTO clause is expected in this SELECT statement");
        if (into > 0 && isWord("COLLECT", idx[into - 1])) unsupported(at(idx[into - 1]), "BULK COLLECT");
        // Searching from INTO onwards passes over what stands in the select list; the targets are
        // the tokens between the two words.
        size_t from = findTop(idx, "FROM", into);
        if (from == std::string::npos) fail(at(idx[into]), "PLS-00103: expected FROM after the INTO list");
        auto s = make(Stmt::SelectInto, t);
        s->into = targets(idx, into + 1, from);
        // Drops INTO and its targets from the SQL. With a block variable z, SELECT a, b INTO x, y
        // FROM t WHERE id = z becomes SELECT a, b FROM t WHERE id = :PLSQLV_1, and s->into holds x
        // and y.
        std::vector<size_t> keep(idx.begin(), idx.begin() + into);
        keep.insert(keep.end(), idx.begin() + from, idx.end());
        s->sql = makeTemplate(keep);
        return s;
    }

    StmtPtr parseDml() {
        const Token& t = cur();
        auto idx = statementTokens();
        auto s = make(Stmt::Sql, t);
        size_t ret = findTop(idx, "RETURNING");
        if (ret == std::string::npos) ret = findTop(idx, "RETURN");
        if (ret != std::string::npos) {
            // The search must start at RETURNING, or the INTO of INSERT INTO would be found
            // instead.
            size_t into = findTop(idx, "INTO", ret);
            if (into == std::string::npos) fail(at(idx[ret]), "PLS-00103: expected INTO after RETURNING");
            if (isWord("COLLECT", idx[into - 1])) unsupported(at(idx[into - 1]), "BULK COLLECT");
            s->into = targets(idx, into + 1, idx.size());
            s->returning = true;
            // The columns after RETURNING stay in the template; INTO and the targets go, as
            // s->into carries them.
            std::vector<size_t> keep(idx.begin(), idx.begin() + into);
            s->sql = makeTemplate(keep);
            return s;
        }
        s->sql = makeTemplate(idx);
        return s;
    }

    // name := expr;  or  routine[(args)];
    StmtPtr parseNameStatement() {
        const Token& t = cur();
        if (isOp(":=", p_ + 1)) {
            auto s = make(Stmt::Assign, t);
            s->target = assignTarget(t);
            p_ += 2;
            s->expr = parseExpr();
            expectOp(";");
            return s;
        }
        // Names declared as records or variables are refused from here on, so that what remains
        // can be taken as a routine's name.
        if (recordSlot(t) >= 0) unsupported(t, "assignment to a record field");
        if (varSlot(t) >= 0) unexpected("\":=\"");
        if (t.t == T::Ident && (t.up == "SQL" || t.up == "SQLCODE" || t.up == "SQLERRM"))
            fail(t, "PLS-00221: '" + t.up + "' is not a procedure or is undefined");
        auto e = node(Expr::Call);
        // Joins the parts with dots into a name such as PKG_A.PROC_B, and adds @LINK when the last
        // part carries a database link.
        e->name = ident();
        while (isOp(".")) {
            ++p_;
            e->name += "." + ident();
        }
        e->name += linkOfLastName();
        if (isOp(":=")) unsupported(cur(), "assignment to a package variable");
        if (isOp("(")) {
            // The partner parenthesis is found first, so that parseArgs can be checked to have
            // stopped exactly there and not at a token it did not understand.
            size_t close = matchParen(p_);
            ++p_;
            parseArgs(*e);
            if (p_ != close) unexpected("\",\" or \")\"");
            ++p_;
        }
        expectOp(";");
        // Becomes a statement kind of its own and is not added to procedures, so the host needs no
        // routine of this name. The error number and the text, args 0 and 1, must be given by
        // position.
        if (e->name == "RAISE_APPLICATION_ERROR") {
            if (e->args.size() < 2 || e->args.size() > 3 || !e->argNames[0].empty() || !e->argNames[1].empty())
                fail(t, "PLS-00306: wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'");
            auto s = make(Stmt::RaiseAppError, t);
            s->expr = std::move(e->args[0]);
            s->expr2 = std::move(e->args[1]);
            return s;
        }
        auto s = make(Stmt::Call, t);
        prog_->procedures.push_back(e->name);
        s->call = std::move(e);
        return s;
    }

    // [name =>] expr {, [name =>] expr}; stops before ")".
    void parseArgs(Expr& e) {
        if (isOp(")")) return;
        for (;;) {
            std::string argName;
            if ((cur().t == T::Ident || cur().t == T::QIdent) && isOp("=>", p_ + 1)) {
                argName = cur().up;
                p_ += 2;
            }
            const Token& at0 = cur();
            auto a = parseExpr();
            Target tg;
            // A writable variable or a bind can take an OUT value back. In p(x, x + 1, i), with i
            // a loop index, the first argument gets a target and the other two keep kind None. The
            // three lists grow together, so one index serves them all.
            if (a->kind == Expr::Var && !prog_->slotReadOnly[a->slot]) {
                tg.kind = Target::Var;
                tg.slot = a->slot;
                tg.name = at0.up;
            } else if (a->kind == Expr::Bind) {
                tg.kind = Target::Bind;
                tg.name = a->name;
            }
            e.args.push_back(std::move(a));
            e.argNames.push_back(argName);
            e.argTargets.push_back(tg);
            if (!isOp(",")) break;
            ++p_;
        }
    }

    // ---- expressions ----
    size_t matchParen(size_t open) const {
        // open must be the index of a "(". The count returns to 0 at its partner, which steps over
        // nested pairs; a parenthesis inside a string is part of that string's token and does not
        // count.
        int depth = 0;
        for (size_t i = open; i < toks_.size(); ++i) {
            if (isOp("(", i)) ++depth;
            else if (isOp(")", i) && --depth == 0) return i;
            else if (toks_[i].t == T::End) break;
        }
        fail(toks_[open], "PLS-00103: unbalanced parenthesis");
    }

    ExprPtr node(Expr::Kind k) {
        auto e = std::make_unique<Expr>();
        e->kind = k;
        return e;
    }
    ExprPtr binary(Expr::Kind k, ExprPtr a, ExprPtr b) {
        auto e = node(k);
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return e;
    }

    // Precedence follows the depth of the calls, loosest first: OR, AND, NOT, comparison, addition
    // with ||, multiplication, sign, primary. So a OR b AND c becomes Or(a, And(b, c)), and NOT a
    // = b becomes Not(Eq(a, b)).
    ExprPtr parseExpr() { return parseOr(); }

    ExprPtr parseOr() {
        auto e = parseAnd();
        while (isWord("OR")) {
            ++p_;
            e = binary(Expr::Or, std::move(e), parseAnd());
        }
        return e;
    }
    ExprPtr parseAnd() {
        auto e = parseNot();
        while (isWord("AND")) {
            ++p_;
            e = binary(Expr::And, std::move(e), parseNot());
        }
        return e;
    }
    ExprPtr parseNot() {
        if (isWord("NOT")) {
            ++p_;
            auto e = node(Expr::Not);
            e->args.push_back(parseNot());
            return e;
        }
        return parseComparison();
    }
    ExprPtr parseComparison() {
        auto e = parseAdditive();
        static const std::map<std::string, Expr::Kind> ops = {{"=", Expr::Eq},  {"<>", Expr::Ne}, {"!=", Expr::Ne},
                                                              {"^=", Expr::Ne}, {"~=", Expr::Ne}, {"<", Expr::Lt},
                                                              {"<=", Expr::Le}, {">", Expr::Gt},  {">=", Expr::Ge}};
        if (cur().t == T::Op) {
            // Takes one comparison and does not loop, so in a = b = c the second = is left to the
            // caller, which expects something else there. Other operators, such as a closing
            // parenthesis, also end the expression here.
            auto f = ops.find(cur().up);
            if (f != ops.end()) {
                ++p_;
                return binary(f->second, std::move(e), parseAdditive());
            }
            return e;
        }
        if (isWord("IS")) {
            ++p_;
            bool neg = false;
            if (isWord("NOT")) { neg = true; ++p_; }
            expectWord("NULL");
            auto n = node(neg ? Expr::IsNotNull : Expr::IsNull);
            n->args.push_back(std::move(e));
            return n;
        }
        bool neg = false;
        // Looks one word ahead before taking NOT, because after an operand it has a meaning only
        // in front of these three words.
        if (isWord("NOT") && (isWord("LIKE", p_ + 1) || isWord("BETWEEN", p_ + 1) || isWord("IN", p_ + 1))) {
            neg = true;
            ++p_;
        }
        if (isWord("LIKE")) {
            ++p_;
            auto n = node(Expr::Like);
            n->negated = neg;
            n->args.push_back(std::move(e));
            n->args.push_back(parseAdditive());
            // args holds the value and the pattern, and the escape character as a third entry when
            // one is given.
            if (isWord("ESCAPE")) {
                ++p_;
                n->args.push_back(parseAdditive());
            }
            return n;
        }
        if (isWord("BETWEEN")) {
            ++p_;
            auto n = node(Expr::Between);
            n->negated = neg;
            n->args.push_back(std::move(e));
            // The bounds are read by parseAdditive, which stops at AND; parseExpr would take the
            // AND between them as the logical one. So x BETWEEN 1 AND 5 AND y becomes
            // And(Between(x, 1, 5), y).
            n->args.push_back(parseAdditive());
            expectWord("AND");
            n->args.push_back(parseAdditive());
            return n;
        }
        if (isWord("IN")) {
            ++p_;
            auto n = node(Expr::In);
            n->negated = neg;
            n->args.push_back(std::move(e));
            expectOp("(");
            if (isWord("SELECT")) unsupported(cur(), "subquery in an expression");
            // The tested value is args[0] and the list follows, so x IN (1, 2) has three args. An
            // empty list fails because parseExpr finds no expression.
            for (;;) {
                n->args.push_back(parseExpr());
                if (!isOp(",")) break;
                ++p_;
            }
            expectOp(")");
            return n;
        }
        if (neg) unexpected("LIKE, BETWEEN or IN");
        return e;
    }
    ExprPtr parseAdditive() {
        auto e = parseMultiplicative();
        // Each pass wraps the tree built so far as the left operand, so 10 - 3 - 2 is read as (10
        // - 3) - 2, which is 5. The || operator shares the level of + and -.
        for (;;) {
            if (isOp("+")) { ++p_; e = binary(Expr::Add, std::move(e), parseMultiplicative()); }
            else if (isOp("-")) { ++p_; e = binary(Expr::Sub, std::move(e), parseMultiplicative()); }
            else if (isOp("||")) { ++p_; e = binary(Expr::Concat, std::move(e), parseMultiplicative()); }
            else return e;
        }
    }
    ExprPtr parseMultiplicative() {
        auto e = parseUnary();
        for (;;) {
            if (isOp("*")) { ++p_; e = binary(Expr::Mul, std::move(e), parseUnary()); }
            else if (isOp("/")) { ++p_; e = binary(Expr::Div, std::move(e), parseUnary()); }
            else if (isWord("MOD")) unsupported(cur(), "MOD operator");
            else return e;
        }
    }
    ExprPtr parseUnary() {
        // The sign binds tighter than * and /, so -a * b becomes Mul(Neg(a), b). A unary plus is
        // skipped and adds no node.
        if (isOp("-")) {
            ++p_;
            auto e = node(Expr::Neg);
            e->args.push_back(parseUnary());
            return e;
        }
        if (isOp("+")) { ++p_; return parseUnary(); }
        auto e = parsePrimary();
        if (isOp("**")) unsupported(cur(), "** operator");
        return e;
    }

    ExprPtr literal(data::Value v) {
        auto e = node(Expr::Literal);
        e->value = std::move(v);
        return e;
    }

    // Does not move p_: the caller must step past the tokens itself.
    ExprPtr sqlNode(size_t from, size_t to) {   // tokens [from, to]
        auto e = node(Expr::Sql);
        std::vector<size_t> idx;
        for (size_t i = from; i <= to; ++i) idx.push_back(i);
        e->sql = makeTemplate(idx, "SELECT ", " FROM DUAL");
        return e;
    }

    ExprPtr parsePrimary() {
        const Token& t = cur();
        switch (t.t) {
        case T::Number: {
            ++p_;
            const std::string& s = t.up;
            // Whole numbers of up to 18 digits fit a 64-bit integer and stay exact. Longer ones,
            // and those with a point or an exponent, go through cNumber.
            if (s.find_first_of(".eE") == std::string::npos && s.size() < 19) return literal(data::Value((long long)std::stoll(s)));
            return literal(data::Value(rtl::cNumber(s)));
        }
        case T::String:
            ++p_;
            // An empty string literal becomes a null value, as Oracle treats '' as NULL.
            return t.up.empty() ? literal(data::Value()) : literal(data::Value(t.up));
        case T::Bind: {
            ++p_;
            auto e = node(Expr::Bind);
            e->name = t.up;
            return e;
        }
        case T::Op:
            if (isOp("(")) {
                if (isWord("SELECT", p_ + 1) || isWord("WITH", p_ + 1)) unsupported(cur(), "subquery in an expression");
                ++p_;
                auto e = parseExpr();
                expectOp(")");
                return e;
            }
            unexpected("an expression");
        case T::Ident:
        case T::QIdent:
            break;
        case T::End:
            unexpected("an expression");
        }
        if (t.t == T::Ident) {
            if (t.up == "NULL") { ++p_; return literal(data::Value()); }
            // Booleans are carried as the numbers 1 and 0.
            if (t.up == "TRUE" || t.up == "FALSE") { ++p_; return literal(data::Value(t.up == "TRUE" ? 1 : 0)); }
            // CASE is not taken apart: its tokens up to the matching END go to the database as
            // SQL. depth becomes 1 on the first CASE and rises with nested ones, so the END of an
            // inner CASE does not stop the scan.
            if (t.up == "CASE") {
                int depth = 0;
                size_t i = p_;
                for (;; ++i) {
                    if (at(i).t == T::End) fail(t, "PLS-00103: CASE without END");
                    if (isWord("CASE", i)) ++depth;
                    else if (isWord("END", i) && --depth == 0) break;
                }
                auto e = sqlNode(p_, i);
                p_ = i + 1;
                return e;
            }
            // DATE and TIMESTAMP start a literal only in front of a string; otherwise they are
            // read like other names.
            if ((t.up == "DATE" || t.up == "TIMESTAMP") && at(p_ + 1).t == T::String) {
                auto e = sqlNode(p_, p_ + 1);
                p_ += 2;
                return e;
            }
            if (t.up == "INTERVAL") unsupported(t, "INTERVAL literal");
            if (t.up == "PRIOR" || t.up == "EXISTS") unsupported(t, t.up);
        }
        return parseNameExpr();
    }

    ExprPtr parseNameExpr() {
        const Token& t = cur();
        size_t start = p_;
        if (t.t == T::Ident && t.up == "SQL" && isOp("%", p_ + 1)) {
            const Token& a = at(p_ + 2);
            if (a.t != T::Ident || !(a.up == "ROWCOUNT" || a.up == "FOUND" || a.up == "NOTFOUND" || a.up == "ISOPEN"))
                unsupported(a, "SQL%" + a.up);
            auto e = node(Expr::SqlAttr);
            e->name = a.up;
            p_ += 3;
            return e;
        }
        if (t.t == T::Ident && t.up.size() > 0 && isOp("%", p_ + 1)) unsupported(t, "cursor attribute " + t.up + "%" + at(p_ + 2).up);
        // Block names are tried before SQLCODE, SQLERRM and the database's own functions, so a
        // declared variable wins over them. makeTemplate keeps the same order.
        int rec = recordSlot(t);
        if (rec >= 0) {
            ++p_;
            // A record has no value as a whole, so a field must follow. The field name is stored
            // unchecked, because the columns of the loop's query are not known here.
            if (!isOp(".")) unsupported(t, "record used as a value");
            ++p_;
            auto e = node(Expr::Field);
            e->slot = rec;
            e->name = ident();
            return e;
        }
        int v = varSlot(t);
        if (v >= 0) {
            ++p_;
            // A variable is a plain value, so a dot or an opening parenthesis behind it cannot
            // continue the expression.
            if (isOp(".") || isOp("(")) unexpected("an operator");
            auto e = node(Expr::Var);
            e->slot = v;
            e->name = t.up;
            return e;
        }
        if (t.t == T::Ident && (t.up == "SQLCODE" || t.up == "SQLERRM")) {
            ++p_;
            if (isOp("(")) unsupported(t, t.up + " with an argument");
            return node(t.up == "SQLCODE" ? Expr::SqlCode : Expr::SqlErrm);
        }
        // a dotted name, maybe called
        std::string name = ident();
        while (isOp(".")) {
            ++p_;
            name += "." + ident();
        }
        name += linkOfLastName();
        // The last token of the name, noted before p_ moves on, because the SQL text of a name
        // without arguments ends there.
        size_t last = p_ - 1;
        if (isOp("(")) {
            size_t close = matchParen(p_);
            auto e = node(Expr::Call);
            e->name = name;
            std::vector<size_t> idx;
            for (size_t i = start; i <= close; ++i) idx.push_back(i);
            // The SQL form of the whole call is built before the arguments are tried, so it is at
            // hand both when parsing them fails and when the name is not a host routine.
            e->sql = makeTemplate(idx, "SELECT ", " FROM DUAL");
            try {
                ++p_;
                parseArgs(*e);
                if (p_ != close) throw data::DatabaseError("ORA-06550", "arguments");
                // NVL with two positional arguments gets a kind of its own; another form of it
                // stays a Call.
                if (name == "NVL" && e->args.size() == 2 && e->argNames[0].empty() && e->argNames[1].empty())
                    e->kind = Expr::Nvl;
            } catch (const data::DatabaseError&) {
                // not plain arguments (CAST(x AS t), EXTRACT(YEAR FROM d)...): the database evaluates it
                if (name.find('.') != std::string::npos) throw;
                // Undotted names alone get here, since a failure in the arguments of a dotted name
                // is thrown on to the caller. The half-filled lists are emptied so that the Sql
                // node carries just its template.
                e->args.clear();
                e->argNames.clear();
                e->argTargets.clear();
                e->kind = Expr::Sql;
            }
            // Sets p_ after both outcomes, as parseArgs may have thrown anywhere inside the
            // parentheses. It opens no scope and changes no depth, so nothing else has to be put
            // back.
            p_ = close + 1;
            return e;
        }
        if (name.find('.') == std::string::npos) {
            if (!sqlPseudo(name)) fail(t, "PLS-00201: identifier '" + name + "' must be declared");
            return sqlNode(start, last);
        }
        // The name may be a routine without arguments or something the database knows, such as a
        // sequence's NEXTVAL. The node keeps both the name and the SQL form, so the choice can
        // wait until the expression is evaluated.
        auto e = node(Expr::Name);
        e->name = name;
        std::vector<size_t> idx;
        for (size_t i = start; i <= last; ++i) idx.push_back(i);
        e->sql = makeTemplate(idx, "SELECT ", " FROM DUAL");
        return e;
    }

    // ---- embedded SQL ----
    // The text of the given tokens (comments and spacing between neighbours kept), with block
    // variables, loop-record fields and SQLCODE/SQLERRM/SQL% turned into binds.
    SqlTemplate makeTemplate(const std::vector<size_t>& idx, const std::string& prefix = {},
                             const std::string& suffix = {}) {
        // Works in three passes over idx: the first collects column names that must stay, the
        // second finds table aliases that share a loop record's name, and the third writes the
        // text. The first two must be complete before the third, which decides on each token as it
        // appends it.
        SqlTemplate out;
        std::string sql = prefix;
        std::set<size_t> keepAsIs;
        // INSERT INTO t (columns) and UPDATE ... SET column = : column names stay
        bool isUpdate = !idx.empty() && isWord("UPDATE", idx[0]);
        bool inSet = false;
        int depth = 0;
        for (size_t k = 0; k < idx.size(); ++k) {
            size_t i = idx[k];
            if (isWord("INTO", i) && k > 0 && isWord("INSERT", idx[k - 1])) {
                // j steps over the table name with its owner, then over an optional alias, to the
                // column list. With variables a and b, INSERT INTO s.t (a, b) VALUES (a, b) keeps
                // the first list, and the second becomes (:PLSQLV_1, :PLSQLV_2).
                size_t j = k + 1;
                while (j + 1 < idx.size() && isOp(".", idx[j + 1])) j += 2;
                ++j;
                if (j < idx.size() && at(idx[j]).t == T::Ident && !isWord("VALUES", idx[j]) && !isWord("SELECT", idx[j])) ++j;
                // A parenthesis in front of SELECT opens a query and not a column list, so
                // variables inside it still become binds.
                if (j < idx.size() && isOp("(", idx[j]) && !isWord("SELECT", idx[j] + 1)) {
                    size_t close = matchParen(idx[j]);
                    for (size_t q = idx[j]; q <= close; ++q) keepAsIs.insert(q);
                }
            }
            if (isOp("(", i)) ++depth;
            if (isOp(")", i)) --depth;
            // Outside parentheses, a name after SET or a comma and before = is the column being
            // set. With a variable a, UPDATE t SET a = a becomes UPDATE t SET a = :PLSQLV_1.
            // Commas between a function's arguments lie deeper and do not count.
            if (isUpdate && depth == 0) {
                if (isWord("SET", i)) inSet = true;
                else if (isWord("WHERE", i) || isWord("RETURNING", i) || isWord("RETURN", i)) inSet = false;
                else if (inSet && k > 0 && (isWord("SET", idx[k - 1]) || isOp(",", idx[k - 1])) && k + 1 < idx.size() &&
                         isOp("=", idx[k + 1]))
                    keepAsIs.insert(i);
            }
        }
        // a loop record's name standing alone is a table alias of this statement: its
        // alias.column references stay SQL
        std::set<std::string> aliases;
        for (size_t k = 0; k < idx.size(); ++k) {
            size_t i = idx[k];
            // Inside a loop over r, SELECT r.x INTO y FROM t r has an r with no dot on either
            // side, so r.x is read as a column of t and not as the loop's field. This holds for
            // the whole statement, wherever the alias stands.
            if (recordSlot(toks_[i]) >= 0 && !isOp(".", i + 1) && !(i > 0 && isOp(".", i - 1)))
                aliases.insert(toks_[i].up);
        }
        int n = 0;
        auto addRef = [&](SqlRef r) {
            // Each use gets a bind of its own, numbered from 1 in every template: x + x gives
            // :PLSQLV_1 + :PLSQLV_2 and two refs to the same slot. refs follows the order of the
            // binds in the text.
            r.bindName = "PLSQLV_" + std::to_string(++n);
            sql += ":" + r.bindName;
            out.refs.push_back(std::move(r));
        };
        for (size_t k = 0; k < idx.size(); ++k) {
            size_t i = idx[k];
            const Token& t = toks_[i];
            if (k > 0) {
                // Copying the source between neighbours also preserves optimizer hints, which are
                // written as comments. Where tokens were left out, such as an INTO list, a single
                // space keeps the two sides apart.
                if (idx[k - 1] + 1 == i) sql.append(text_, toks_[i - 1].end, t.pos - toks_[i - 1].end);
                else sql += ' ';
            }
            // A name after a dot belongs to what stands before it, so t.x stays a column even when
            // x is a variable.
            bool afterDot = i > 0 && isOp(".", i - 1);
            // True when the next two tokens of the source are also the next two of idx. Then a
            // name, its dot or % and the word after it can be replaced as one, and k += 2 skips
            // the rest.
            bool adjacent = [&](size_t steps) {
                return k + steps < idx.size() && idx[k + steps] == i + steps;
            }(2);
            if (t.t == T::Bind) {
                // The caller's own binds stay in the text as written, and a name is listed once
                // however often the statement uses it.
                if (std::find(out.blockBinds.begin(), out.blockBinds.end(), t.up) == out.blockBinds.end())
                    out.blockBinds.push_back(t.up);
            } else if ((t.t == T::Ident || t.t == T::QIdent) && !afterDot && !keepAsIs.count(i)) {
                if (t.t == T::Ident && t.up == "SQL" && isOp("%", i + 1) && adjacent) {
                    const std::string& a = at(i + 2).up;
                    SqlRef r;
                    r.kind = a == "ROWCOUNT" ? SqlRef::RowCount : a == "FOUND" ? SqlRef::Found : a == "NOTFOUND" ? SqlRef::NotFound : SqlRef::Var;
                    // SqlRef::Var serves here as the mark for no match. ISOPEN ends up in it:
                    // parseNameExpr accepts it as an expression, but inside SQL it is refused.
                    if (r.kind == SqlRef::Var) unsupported(at(i + 2), "SQL%" + a);
                    addRef(r);
                    k += 2;
                    continue;
                }
                int rec = recordSlot(t);
                if (rec >= 0 && !aliases.count(t.up) && isOp(".", i + 1) && adjacent && (at(i + 2).t == T::Ident || at(i + 2).t == T::QIdent)) {
                    SqlRef r;
                    r.kind = SqlRef::Field;
                    r.slot = rec;
                    r.field = at(i + 2).up;
                    addRef(r);
                    k += 2;
                    continue;
                }
                int v = varSlot(t);
                // Before ( or . the name is a function or a qualifier and stays SQL. Elsewhere a
                // name that matches a variable becomes a bind, even if a table has a column of
                // that name; afterDot and keepAsIs hold the exceptions.
                if (v >= 0 && !isOp("(", i + 1) && !isOp(".", i + 1)) {
                    SqlRef r;
                    r.kind = SqlRef::Var;
                    r.slot = v;
                    addRef(r);
                    continue;
                }
                if (v < 0 && t.t == T::Ident && (t.up == "SQLCODE" || t.up == "SQLERRM") && !isOp("(", i + 1)) {
                    SqlRef r;
                    r.kind = t.up == "SQLCODE" ? SqlRef::SqlCode : SqlRef::SqlErrm;
                    addRef(r);
                    continue;
                }
            }
            sql.append(text_, t.pos, t.end - t.pos);
        }
        sql += suffix;
        out.sql = std::move(sql);
        return out;
    }
};

} // namespace

std::shared_ptr<const Program> parseProgram(const std::string& text) {
    // No state is kept between calls, so Interpreter::parse can call this without holding its
    // lock.
    Parser p(text);
    return p.run();
}

} // namespace plsql
