/*
 * Finds the requests that C++ sources make by reading them as text, and gives each distinct one as
 * a method and a path pattern in which `*` stands for a run-time part. `discover` loads the files
 * with comments blanked and hands them to a `Reader`, whose constructor indexes QString constants
 * before `run` looks for requests. While a piece of method or path is still a parameter's name,
 * `_resolve` goes out to the callers of the function around it and reads their arguments. What
 * does not read goes to the problem list. `fits` tests a path against a pattern.
 */
#include "client_calls.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace client_calls {

namespace {

// One file's text with its comments blanked out (places and lines kept).
struct Source {
  // Relative to the root; its ending tells a header from a source, and its folder bounds the
  // search for constants and callers.
  QString rel;
  QString text;
};

QString blankComments(const QString& in) {
  QString out = in;
  enum { code, text, character, line, block } state = code;
  for (qsizetype i = 0; i < out.size(); ++i) {
    const QChar c = out[i];
    const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
    switch (state) {
      case code:
        if (c == u'"') state = text;
        else if (c == u'\'') state = character;
        else if (c == u'/' && next == u'/') state = line, out[i] = u' ';
        else if (c == u'/' && next == u'*') state = block, out[i] = u' ';
        break;
      case text:
      case character:
        // An escaped character is stepped over, so that `\"` does not end the literal.
        if (c == u'\\') ++i;
        else if ((state == text && c == u'"') || (state == character && c == u'\'')) state = code;
        break;
      case line:
        if (c == u'\n') state = code;
        else out[i] = u' ';
        break;
      case block:
        if (c == u'*' && next == u'/') {
          out[i] = out[i + 1] = u' ';
          ++i;
          state = code;
        } else if (c != u'\n') {
          out[i] = u' ';
        }
        break;
    }
  }
  return out;
}

int lineOf(const QString& text, qsizetype pos) { return int(text.left(pos).count(u'\n')) + 1; }

// The place of the bracket closing the one at `open` ("(", "{" or "["); -1 when there is none.
qsizetype closing(const QString& t, qsizetype open) {
  // Bracket kinds share one depth, and literals are skipped: from the first bracket of `f(")",
  // g(x))` the result is the last one, not the quoted one.
  int depth = 0;
  for (qsizetype i = open; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == u'"' || c == u'\'') {
      for (++i; i < t.size() && t[i] != c; ++i)
        if (t[i] == u'\\') ++i;
      continue;
    }
    if (c == u'(' || c == u'{' || c == u'[') ++depth;
    if (c == u')' || c == u'}' || c == u']') {
      if (--depth == 0) return i;
    }
  }
  return -1;
}

// Splits at `sep` outside brackets and literals.
QStringList splitTop(const QString& s, QChar sep) {
  // Gives at least one part, an empty one for empty input. `"/a/" + f(b + c)` split at `+` gives
  // `"/a/"` and `f(b + c)`, as the inner plus lies at depth 1.
  QStringList out;
  int depth = 0;
  qsizetype from = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == u'"' || c == u'\'') {
      for (++i; i < s.size() && s[i] != c; ++i)
        if (s[i] == u'\\') ++i;
      continue;
    }
    if (c == u'(' || c == u'{' || c == u'[') ++depth;
    else if (c == u')' || c == u'}' || c == u']') --depth;
    else if (c == sep && depth == 0) {
      out.append(s.mid(from, i - from).trimmed());
      from = i + 1;
    }
  }
  out.append(s.mid(from).trimmed());
  return out;
}

// A piece of a method or path: fixed text, a part made at run time, or a name not read yet (a
// parameter of the function around it).
struct Piece {
  enum Kind { text, star, name } kind;
  QString value;
};
using Pieces = QList<Piece>;

// The place is kept with the expression because names inside the expression are looked up from
// where the constant is defined, not from where it is used.
struct Constant {
  int file;
  qsizetype pos;
  QString expr;
};

// `params` and `defaults` run in parallel: the same index is the same parameter, with nullopt
// where it has no default.
struct Function {
  QString name;
  qsizetype start = 0, bodyOpen = 0, bodyClose = 0;
  QStringList params;
  QList<std::optional<QString>> defaults;
};

class Reader {
 public:
  Reader(QList<Source> sources, QStringList* problems) : _sources(std::move(sources)), _problems(problems) {
    // The value runs up to the first semicolon, so an expression over several lines is taken
    // whole.
    static const QRegularExpression constant(QStringLiteral(R"re(\bconst\s+QString\s+(\w+)\s*=\s*([^;]+);)re"));
    // A forward declaration does not match, since its semicolon comes before any opening brace.
    static const QRegularExpression klass(QStringLiteral(R"re(\b(?:class|struct)\s+(\w+)\b[^;{]*\{)re"));
    for (int f = 0; f < _sources.size(); ++f) {
      const QString& t = _sources[f].text;
      QList<std::pair<qsizetype, QString>> classes;
      for (auto it = klass.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        classes.append({m.capturedStart(), m.captured(1)});
      }
      for (auto it = constant.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        const Constant c{f, m.capturedStart(), m.captured(2).trimmed()};
        _constants[m.captured(1)].append(c);
        // Only constants in headers get a `Class::name` key. The owner is the last class that
        // starts before the constant; with classes at offsets 10 and 200, a constant at 250
        // belongs to the second.
        if (_sources[f].rel.endsWith(QLatin1String(".h"))) {
          QString owner;
          for (const auto& [at, name] : classes)
            if (at < m.capturedStart()) owner = name;
          if (!owner.isEmpty()) _qualified.insert(owner + QStringLiteral("::") + m.captured(1), c);
        }
      }
    }
  }

  QList<Call> run() {
    static const QRegularExpression make(QStringLiteral(R"re(\bHttpRequest::make(?:Json)?\s*\()re"));
    for (int f = 0; f < _sources.size(); ++f) {
      const QString& t = _sources[f].text;
      for (auto it = make.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        // The match ends with the opening bracket, so the bracket is the character before its end.
        const qsizetype open = m.capturedEnd() - 1;
        const QStringList args = _args(f, open);
        // An unclosed call ends here too, as `_args` gives an empty list for it.
        if (args.size() < 2) {
          _problem(f, m.capturedStart(), QStringLiteral("a request without a method and a path"));
          continue;
        }
        _resolve(_method(args[0], f, m.capturedStart()), _eval(args[1], f, m.capturedStart()), f, m.capturedStart(), 0);
      }
    }
    return _found;
  }

 private:
  QStringList _args(int file, qsizetype open) const {
    const QString& t = _sources[file].text;
    const qsizetype close = closing(t, open);
    if (close < 0) return {};
    const QString inner = t.mid(open + 1, close - open - 1).trimmed();
    // Needed because `splitTop` would turn an empty list into one empty argument.
    if (inner.isEmpty()) return {};
    return splitTop(inner, u',');
  }

  void _problem(int file, qsizetype pos, const QString& what) {
    _problems->append(QStringLiteral("%1:%2: %3").arg(_sources[file].rel).arg(lineOf(_sources[file].text, pos)).arg(what));
  }

  std::optional<Constant> _constant(const QString& name, int file, qsizetype pos) const {
    if (name.contains(QLatin1String("::"))) {
      const QStringList parts = name.split(QStringLiteral("::"));
      // Outer namespaces are dropped: `a::B::kPath` is looked up as `B::kPath`, the form the
      // constructor stores.
      const QString key = parts.mid(parts.size() - 2).join(QStringLiteral("::"));
      if (_qualified.contains(key)) return _qualified.value(key);
      return std::nullopt;
    }
    const QList<Constant> all = _constants.value(name);
    // The nearest definition before the place in the same file, else one of the folder's
    // headers (a class's constants).
    std::optional<Constant> best;
    // The list is in order of place within a file, so the last hit is the nearest one before
    // `pos`. The strict `<` keeps a constant from finding itself here when its own expression is
    // read.
    for (const Constant& c : all)
      if (c.file == file && c.pos < pos) best = c;
    if (best) return best;
    const QString folder = QFileInfo(_sources[file].rel).path();
    // Place does not count among the headers, so a header's constant can come back to itself this
    // way; the depth limit in `_eval` ends that.
    for (const Constant& c : all)
      if (_sources[c.file].rel.endsWith(QLatin1String(".h")) && QFileInfo(_sources[c.file].rel).path() == folder) return c;
    return std::nullopt;
  }

  // Reads `"GET"` as fixed text and a bare word as a name to bind later; constants are not looked
  // up for methods. An empty result means the problem is already noted.
  Pieces _method(const QString& expr, int file, qsizetype pos) {
    static const QRegularExpression literal(QStringLiteral(R"re(^"([A-Z]+)"$)re"));
    static const QRegularExpression word(QStringLiteral(R"re(^[A-Za-z_]\w*$)re"));
    const QString e = expr.trimmed();
    if (const auto m = literal.match(e); m.hasMatch()) return {{Piece::text, m.captured(1)}};
    if (word.match(e).hasMatch()) return {{Piece::name, e}};
    _problem(file, pos, QStringLiteral("a method that does not read: ") + e);
    return {};
  }

  // Turns a sum of terms into pieces: `"/orders/" + QString::number(id) + tail` gives a text, a
  // star, and either the value of a constant `tail` or a name for `_resolve` to bind.
  Pieces _eval(const QString& expr, int file, qsizetype pos, int depth = 0) {
    static const QRegularExpression literal(QStringLiteral(R"re(^"((?:[^"\\]|\\.)*)"$)re"));
    static const QRegularExpression wrapped(
        QStringLiteral(R"re(^(?:QStringLiteral|QLatin1String|QLatin1StringView|QString)\s*\(\s*"((?:[^"\\]|\\.)*)"\s*\)$)re"));
    static const QRegularExpression character(QStringLiteral(R"re(^QLatin1Char\s*\(\s*'(.)'\s*\)$)re"));
    static const QRegularExpression name(QStringLiteral(R"re(^[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*$)re"));
    static const QRegularExpression moved(QStringLiteral(R"re(^std::move\s*\((.*)\)$)re"));
    // Must be tried last of the patterns: it also fits `QStringLiteral("/x")` and `std::move(p)`,
    // whose contents would then be lost in a star.
    static const QRegularExpression call(QStringLiteral(R"re(^[A-Za-z_][\w:]*\s*\(.*\)$)re"),
                                         QRegularExpression::DotMatchesEverythingOption);
    Pieces out;
    if (depth > 8) {
      _problem(file, pos, QStringLiteral("a path that names itself: ") + expr);
      return out;
    }
    for (const QString& raw : splitTop(expr.trimmed(), u'+')) {
      const QString term = raw.trimmed();
      if (const auto m = literal.match(term); m.hasMatch()) {
        out.append({Piece::text, m.captured(1)});
      } else if (const auto w = wrapped.match(term); w.hasMatch()) {
        out.append({Piece::text, w.captured(1)});
      } else if (const auto c = character.match(term); c.hasMatch()) {
        // The closing bracket must be the term's last character, so that only brackets around the
        // whole term are taken off.
        out.append({Piece::text, c.captured(1)});
      } else if (term.startsWith(u'(') && closing(term, 0) == term.size() - 1) {
        out.append(_eval(term.mid(1, term.size() - 2), file, pos, depth + 1));
      } else if (const auto mv = moved.match(term); mv.hasMatch()) {
        out.append(_eval(mv.captured(1), file, pos, depth + 1));
      } else if (name.match(term).hasMatch()) {
        // A constant is read at its own file and place. A name with `::` cannot be a parameter, so
        // it is a problem at once when unknown; a plain one stays open.
        if (const std::optional<Constant> k = _constant(term, file, pos)) out.append(_eval(k->expr, k->file, k->pos, depth + 1));
        else if (term.contains(QLatin1String("::"))) _problem(file, pos, QStringLiteral("an unknown constant: ") + term);
        else out.append({Piece::name, term});
      } else if (call.match(term).hasMatch()) {
        out.append(Piece{Piece::star, QString()});  // an id, a name: made when the request is
      } else {
        _problem(file, pos, QStringLiteral("a path part that does not read: ") + term);
      }
    }
    return out;
  }

  // True while a name is left to bind; such a list cannot be written as a pattern yet.
  static bool _open(const Pieces& pieces) {
    for (const Piece& p : pieces)
      if (p.kind == Piece::name) return true;
    return false;
  }

  QList<Function> _functions(int file) const {
    // `if (x) {` has the same shape as a function's header, so the statement words below are
    // sorted out by name.
    static const QRegularExpression header(QStringLiteral(R"re(([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(?:const\s*)?\{)re"));
    static const QSet<QString> statements{QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                          QStringLiteral("switch"), QStringLiteral("catch")};
    QList<Function> out;
    const QString& t = _sources[file].text;
    for (auto it = header.globalMatch(t); it.hasNext();) {
      const auto m = it.next();
      if (statements.contains(m.captured(1))) continue;
      Function f;
      f.name = m.captured(1);
      f.start = m.capturedStart();
      f.bodyOpen = m.capturedEnd() - 1;
      // For an unclosed body this is -1, and then no place counts as inside it.
      f.bodyClose = closing(t, f.bodyOpen);
      const QString params = m.captured(2).trimmed();
      if (!params.isEmpty()) {
        for (const QString& p : splitTop(params, u',')) {
          // The default is cut off before the name is read: `const QString& tail = kNone` gives
          // the name `tail` and the default `kNone`.
          const QStringList parts = splitTop(p, u'=');
          static const QRegularExpression last(QStringLiteral(R"re((\w+)\s*$)re"));
          f.params.append(last.match(parts[0]).captured(1));
          f.defaults.append(parts.size() > 1 ? std::optional<QString>(parts[1].trimmed()) : std::nullopt);
        }
      }
      out.append(f);
    }
    return out;
  }

  // The calls of `name`: in its own file, and in the folder's other files when it is a header's.
  QList<std::pair<int, qsizetype>> _callsOf(const QString& name, int file) const {
    QList<int> scope{file};
    if (_sources[file].rel.endsWith(QLatin1String(".h"))) {
      const QString folder = QFileInfo(_sources[file].rel).path();
      for (int f = 0; f < _sources.size(); ++f)
        if (f != file && QFileInfo(_sources[f].rel).path() == folder) scope.append(f);
    }
    // The name is matched as a whole word, so `get(` is not found inside `widget(`.
    const QRegularExpression site(QStringLiteral(R"re(\b%1\s*\()re").arg(QRegularExpression::escape(name)));
    static const QRegularExpression before(QStringLiteral(R"re(([\w>&*:]+)\s*$)re"));
    QList<std::pair<int, qsizetype>> out;
    for (int f : scope) {
      const QString& t = _sources[f].text;
      for (auto it = site.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        // A definition or a declaration has a type before the name, and a body or "const" after.
        const QString lead = t.mid(std::max<qsizetype>(0, m.capturedStart() - 80), std::min<qsizetype>(80, m.capturedStart()));
        const auto b = before.match(lead);
        const QString word = b.captured(1);
        // A word before the name is taken for a type, except these three, which can stand before a
        // call: `QString get(` is passed over, `return get(` is kept.
        if (b.hasMatch() && word != QLatin1String("return") && word != QLatin1String("co_return") &&
            word != QLatin1String("co_await"))
          continue;
        const qsizetype close = closing(t, m.capturedEnd() - 1);
        if (close < 0) continue;
        const QString after = t.mid(close + 1, 16).trimmed();
        if (after.startsWith(u'{') || after.startsWith(QLatin1String("const"))) continue;
        // The place given is the opening bracket, which is what `_args` expects.
        out.append({f, m.capturedEnd() - 1});
      }
    }
    return out;
  }

  void _resolve(const Pieces& method, const Pieces& path, int file, qsizetype pos, int depth) {
    // Whoever gave an empty list has already noted the problem.
    if (method.isEmpty() || path.isEmpty()) return;
    if (!_open(method) && !_open(path)) {
      QString pattern;
      for (const Piece& p : path) {
        if (p.kind == Piece::text) pattern += p.value;
        else if (!pattern.endsWith(u'*')) pattern += u'*';
      }
      const Call call{method[0].value, pattern, QStringLiteral("%1:%2").arg(_sources[file].rel).arg(lineOf(_sources[file].text, pos))};
      // The same method and pattern is kept once, with the place where it was first found.
      for (const Call& seen : _found)
        if (seen.method == call.method && seen.pattern == call.pattern) return;
      _found.append(call);
      return;
    }
    // Also ends the search when a helper calls itself and passes its parameters on.
    if (depth > 4) {
      _problem(file, pos, QStringLiteral("helpers passed on too deep"));
      return;
    }
    // A name is a parameter of the function around the request: read each call of it.
    QStringList names;
    for (const Pieces* list : {&method, &path})
      for (const Piece& p : *list)
        if (p.kind == Piece::name && !names.contains(p.value)) names.append(p.value);
    std::optional<Function> around;
    // Functions come in order of their start, so the last match is the innermost one that has all
    // the names as parameters.
    for (const Function& f : _functions(file))
      if (f.bodyOpen < pos && pos < f.bodyClose) {
        bool all = true;
        for (const QString& n : names) all = all && f.params.contains(n);
        if (all) around = f;
      }
    if (!around) {
      _problem(file, pos, QStringLiteral("names that do not read: ") + names.join(QStringLiteral(", ")));
      return;
    }
    // Each call is followed on its own, so one helper can yield several requests; with no call in
    // scope it adds nothing.
    for (const auto& [callSite, callOpen] : _callsOf(around->name, file)) {
      const auto site = callSite;
      const auto open = callOpen;
      const QStringList args = _args(site, open);
      const auto bind = [&](const Pieces& pieces, bool isMethod) {
        Pieces out;
        for (const Piece& p : pieces) {
          if (p.kind != Piece::name) {
            out.append(p);
            continue;
          }
          const qsizetype i = around->params.indexOf(p.value);
          // An argument left out falls back to the parameter's default. The index is in range,
          // since `around` was chosen for having all the names.
          const std::optional<QString> arg = i < args.size() ? std::optional<QString>(args[i]) : around->defaults[i];
          if (!arg) {
            _problem(site, open, QStringLiteral("%1 is not given to %2").arg(p.value, around->name));
            return Pieces();
          }
          // Read at the call's place, so names in the argument mean the caller's constants and
          // parameters; those still open are bound in the next round.
          out.append(isMethod ? _method(*arg, site, open) : _eval(*arg, site, open));
        }
        return out;
      };
      _resolve(bind(method, true), bind(path, false), site, open, depth + 1);
    }
  }

  // Must not be reordered after construction: file numbers in `Constant` and in the methods are
  // indexes into this list.
  QList<Source> _sources;
  // Belongs to the caller of `discover`; it is written to without a null check.
  QStringList* _problems;
  QHash<QString, QList<Constant>> _constants;
  QHash<QString, Constant> _qualified;
  QList<Call> _found;
};

}  // namespace

QStringList sourcesUnder(const QString& root, const QString& folder) {
  QStringList out;
  QDirIterator it(QDir(root).filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) out.append(QDir(root).relativeFilePath(it.next()));
  // The directory iterator promises no order; sorting keeps the result the same between runs.
  out.sort();
  return out;
}

QList<Call> discover(const QString& root, const QStringList& files, QStringList* problems) {
  QList<Source> sources;
  QSet<QString> taken;
  for (const QString& rel : files) {
    // A source's own header holds the constants of its class.
    QStringList withHeader{rel};
    if (rel.endsWith(QLatin1String(".cpp"))) withHeader.append(rel.chopped(4) + QStringLiteral(".h"));
    for (const QString& r : withHeader) {
      // A header can be both listed and paired with its source; reading it twice would repeat its
      // problems.
      if (taken.contains(r)) continue;
      QFile in(QDir(root).filePath(r));
      if (!in.open(QIODevice::ReadOnly)) {
        // Only a listed file has to exist; a header guessed from a source's name may be missing.
        if (r == rel) problems->append(r + QStringLiteral(": does not open"));
        continue;
      }
      taken.insert(r);
      // Blanked before any search, so a request or constant in a comment does not count.
      sources.append({r, blankComments(QString::fromUtf8(in.readAll()))});
    }
  }
  return Reader(std::move(sources), problems).run();
}

bool fits(const QString& pattern, const QString& path) {
  QString re = QStringLiteral("^");
  for (const QString& part : pattern.split(u'*')) {
    if (re.size() > 1) re += QStringLiteral(".+");
    // Escaped so that a dot in the path matches only a dot.
    re += QRegularExpression::escape(part);
  }
  return QRegularExpression(re + u'$').match(path).hasMatch();
}

}  // namespace client_calls
