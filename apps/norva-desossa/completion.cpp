// The bash completion, made from the commands' declarations: `norva-desossa --completion bash`
// prints it, and the build writes it for the package.
#include "options.h"

namespace norva::desossa {

namespace {

// A placeholder's values as shell words: "pdf|png" → "pdf png"; none for a number or text.
QString choices(const char* value) {
    // The placeholder arrives as a C string of Latin-1 text, the same form the declarations use
    // everywhere else.
    const QString text = QString::fromLatin1(value);
    // A placeholder with no '|' names a kind of value (N, X, AAAA-MM-DD) rather than a choice
    // list, so it yields nothing. A lone "csv" yields nothing too.
    if (!text.contains(QLatin1Char('|')))
        return {};
    // For example "pdf|png|xlsx|elements" becomes "pdf png xlsx elements", the word list that
    // compgen -W takes.
    return text.split(QLatin1Char('|')).join(QLatin1Char(' '));
}

// The bash words that complete an option's value: fixed choices, folders or files.
QString valueCompletion(const Option& option) {
    // The tests run in a fixed order, and the first one that matches decides the completion.
    const QString value = QString::fromLatin1(option.value);
    // DIR is tested first, so a folder option such as --db completes folders even though its names
    // say nothing about folders.
    if (value == QLatin1String("DIR"))
        return QStringLiteral("compgen -d -- \"$cur\"");
    // An option whose names text ends in "output" completes any file name, since the output file
    // need not exist yet.
    if (QString::fromLatin1(option.names).endsWith(QLatin1String("output")))
        return QStringLiteral("compgen -f -- \"$cur\"");
    // language takes "N", which holds no choices, so its three accepted values (1, 2, 3) are given
    // here explicitly.
    if (QString::fromLatin1(option.names) == QLatin1String("language"))
        return QStringLiteral("compgen -W \"1 2 3\" -- \"$cur\"");
    // Any other placeholder that lists choices completes from them, for example --order "C|R"
    // gives the words "C R".
    const QString words = choices(option.value);
    if (!words.isEmpty())
        return QStringLiteral("compgen -W \"%1\" -- \"$cur\"").arg(words);
    return QStringLiteral("true");  // a number or a text: nothing to offer
}

}  // namespace

// The script is assembled from commands() and commonOptions(), so a new option or command shows up
// in completion without any edit here.
QString bashCompletion() {
    // These are the command names offered for the first word after the program name.
    QStringList names;
    for (const Command& command : commands())
        names << QString::fromLatin1(command.name);
    // The %1 receives the space-joined command names. At word 1 the script offers only those
    // names, --help and --version, then returns.
    QString script = QStringLiteral(
                         "# bash completion for norva-desossa, made by "
                         "`norva-desossa --completion bash` from the options each command "
                         "declares.\n"
                         "_norva_desossa() {\n"
                         "    local cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
                         "    local prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
                         "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
                         "        COMPREPLY=($(compgen -W \"%1 --help --version\" -- \"$cur\"))\n"
                         "        return\n"
                         "    fi\n"
                         "    local options=\"\" words=\"\" folders=0\n"
                         "    case \"${COMP_WORDS[1]}\" in\n")
                         .arg(names.join(QLatin1Char(' ')));
    // Each command gets one arm of the case on COMP_WORDS[1]. The arm fills options, words and
    // folders, which the shared tail then reads.
    for (const Command& command : commands()) {
        QStringList options;
        QString values;
        // The command's own options come first, then the options every command shares. Both are
        // completed the same way.
        for (const auto* group : {&command.options, &commonOptions()})
            for (const Option& option : *group) {
                // Every name of the option is spelled as it is typed on the command line.
                QStringList spelledNames;
                for (const QString& name : namesOf(option))
                    spelledNames << (name.size() == 1 ? QStringLiteral("-")
                                                      : QStringLiteral("--")) +
                                        name;
                options << spelledNames;
                // Only an option that takes a value (a non-null value) gets a "$prev" arm. After
                // "--format" the next word completes from that option's values, not from the
                // option list.
                if (option.value)
                    values +=
                        QStringLiteral("                %1) COMPREPLY=($(%2)); return ;;\n")
                            .arg(spelledNames.join(QLatin1Char('|')), valueCompletion(option));
            }
        QStringList words;
        bool folders = false;
        // Positionals decide what a word that does not start with '-' completes to.
        for (const Positional& positional : command.positionals) {
            const QString name = QString::fromLatin1(positional.name);
            // A name with '|' is a choice list, such as "main|production|contract". Any other name
            // is taken as a path.
            if (name.contains(QLatin1Char('|')))
                words << choices(positional.name);
            else
                folders = true;  // a plant folder (or a server's connection text)
        }
        // The folders flag is filled by a second arg() call, as 0 or 1, after the four string
        // arguments.
        script += QStringLiteral(
                      "        %1)\n"
                      "            case \"$prev\" in\n%2"
                      "            esac\n"
                      "            options=\"%3\" words=\"%4\" folders=%5 ;;\n")
                      .arg(QString::fromLatin1(command.name), values,
                           options.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')))
                      .arg(folders ? 1 : 0);
    }
    // An unknown first word completes nothing. Otherwise a word starting with '-' completes
    // options. If any positional is a path, folders win over words, and the choice words are used
    // only when there is no path.
    script += QStringLiteral(
        "        *) return ;;\n"
        "    esac\n"
        "    if [[ \"$cur\" == -* ]]; then\n"
        "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        "    elif [ \"$folders\" -eq 1 ]; then\n"
        "        COMPREPLY=($(compgen -d -- \"$cur\"))\n"
        "    else\n"
        "        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
        "    fi\n"
        "}\n"
        "complete -F _norva_desossa norva-desossa\n");
    return script;
}

}  // namespace norva::desossa
