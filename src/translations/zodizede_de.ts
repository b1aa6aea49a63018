<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>zodizede-check</name>
    <message>
        <source>%1: %2 (see &apos;%1 --help&apos;)</source>
        <translation>%1: %2 (siehe „%1 --help“)</translation>
    </message>
    <message>
        <source>--log needs a file name</source>
        <translation>--log braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs an argument</source>
        <translation>Die Option „%1“ braucht ein Argument</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no argument</source>
        <translation>Die Option „%1“ nimmt kein Argument</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>Unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>Unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>--list takes no TARGET and no --json</source>
        <translation>--list nimmt kein ZIEL und kein --json</translation>
    </message>
    <message>
        <source>no optical or removable drive found; give a TARGET</source>
        <translation>Kein optisches oder Wechsellaufwerk gefunden; geben Sie ein ZIEL an</translation>
    </message>
    <message>
        <source>checking %1</source>
        <translation>%1 wird geprüft</translation>
    </message>
    <message>
        <source>checking %1 at %2</source>
        <translation>%1 wird unter %2 geprüft</translation>
    </message>
    <message>
        <source>%1, %2 read, %3, %4 s, %5 MB/s</source>
        <translation>%1, %2 gelesen, %3, %4 s, %5 MB/s</translation>
    </message>
    <message>
        <source>cannot write the report: %1</source>
        <translation>Der Bericht kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>has no medium</source>
        <translation>hat kein Medium</translation>
    </message>
    <message>
        <source>is not mounted</source>
        <translation>ist nicht eingehängt</translation>
    </message>
    <message>
        <source>the TARGET is empty</source>
        <translation>Das ZIEL ist leer</translation>
    </message>
    <message>
        <source>%1: no such drive, mount point or directory (%2)</source>
        <translation>%1: Kein solches Laufwerk, kein solcher Einhängepunkt oder kein solches Verzeichnis (%2)</translation>
    </message>
    <message>
        <source>%1: not a drive that can be checked; give its mount point instead</source>
        <translation>%1: Kein Laufwerk, das geprüft werden kann; geben Sie stattdessen seinen Einhängepunkt an</translation>
    </message>
    <message>
        <source>%1: cannot resolve the directory&apos;s path (%2)</source>
        <translation>%1: Der Pfad des Verzeichnisses lässt sich nicht auflösen (%2)</translation>
    </message>
    <message>
        <source>%1: not a drive, mount point or directory</source>
        <translation>%1: Weder Laufwerk noch Einhängepunkt noch Verzeichnis</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>file %1%  volume %2%  %3  %4  %5  %6  %7 left</source>
        <translation>Datei %1 %  Datenträger %2 %  %3  %4  %5  %6  noch %7</translation>
    </message>
    <message numerus="yes">
        <source>%Ln errors</source>
        <translation>
            <numerusform>%Ln Fehler</numerusform>
            <numerusform>%Ln Fehler</numerusform>
        </translation>
    </message>
    <message>
        <source>Usage: zodizede-check [OPTION]... [TARGET]
Read every file of a volume to its end and report the files that cannot be read.
Nothing is written to the volume. Files named by the checksum lists the
volume carries (md5sum.txt, SHA256SUMS, *.sha256, *.sfv and the like) are
compared with them from the same reads.

TARGET is a mount point, a directory, or a drive&apos;s device (/dev/sr0, sdb1);
a drive is checked at its mount point. Without TARGET the last optical or
removable drive with a mounted medium (else the last one) is checked, as
the window selects it.

      --list        list the optical and removable drives, one a line:
                    device, kind, label, file system, mount point or
                    &quot;no medium&quot; / &quot;not mounted&quot;, used size (tab-separated)
      --log=FILE    write the scan log to FILE (default: ravide.log in the
                    current directory)
      --no-log      write no scan log
      --json        print a JSON report of the check on standard output
      --map         read each damaged file on past its failures to its end
                    and report its unreadable and untried byte ranges
                    (with --json); slow on a badly damaged medium
      --no-verify   do not compare files with the volume&apos;s checksum lists
  -q, --quiet       no progress line and no summary line
      --mount       a drive whose medium is not mounted is mounted read-only
                    through UDisks2 (as a file manager does; polkit may ask
                    for a password), checked, and unmounted again
      --sysroot=DIR read /sys, /proc and /dev below DIR to find drives
  -h, --help        display this help and exit
  -V, --version     output version information and exit

Without --json, standard output lists the full path of each file that fails,
one a line, as it is found (control characters escaped as in the log).
While a check runs, standard error shows a progress line if it is a terminal.
SIGINT (Ctrl+C) or SIGTERM stops the check after the current block; the log
then ends with &quot;Operation was not successfull.&quot;. A second one ends the
program at once, without waiting for the read in progress; the log then
keeps the lines written so far.

Exit status:
  0    the volume was walked and every file read
  1    the volume was walked and some files failed to read, differ from a
       checksum list of the volume, or are named by one and missing
  2    the check failed: no medium, not mounted, a directory that could not
       be listed, or an unknown TARGET
  64   bad usage
  130  stopped by SIGINT or SIGTERM
A --json report or a list of files that cannot be written also gives 2.
</source>
        <translation>Aufruf: zodizede-check [OPTION]... [ZIEL]
Liest jede Datei eines Datenträgers bis zum Ende und meldet die Dateien, die
sich nicht lesen lassen. Auf den Datenträger wird nichts geschrieben. Dateien,
die in den Prüfsummenlisten des Datenträgers stehen (md5sum.txt, SHA256SUMS,
*.sha256, *.sfv und ähnliche), werden aus denselben Lesevorgängen mit ihnen
verglichen.

ZIEL ist ein Einhängepunkt, ein Verzeichnis oder das Gerät eines Laufwerks
(/dev/sr0, sdb1); ein Laufwerk wird an seinem Einhängepunkt geprüft. Ohne ZIEL
wird das letzte optische oder Wechsellaufwerk mit eingehängtem Medium (sonst
das letzte) geprüft, wie das Fenster es wählt.

      --list        die optischen und Wechsellaufwerke auflisten, eines je
                    Zeile: Gerät, Art, Bezeichnung, Dateisystem, Einhängepunkt
                    oder &quot;no medium&quot; / &quot;not mounted&quot;, belegte Größe (durch
                    Tabulatoren getrennt)
      --log=DATEI   das Prüfprotokoll in DATEI schreiben (Vorgabe: ravide.log
                    im aktuellen Verzeichnis)
      --no-log      kein Prüfprotokoll schreiben
      --json        einen JSON-Bericht der Prüfung auf die Standardausgabe
      --map         jede beschädigte Datei über ihre Fehler hinweg bis zum
                    Ende lesen und ihre unlesbaren und nicht versuchten
                    Bytebereiche melden (mit --json); langsam auf einem stark
                    beschädigten Medium
      --no-verify   Dateien nicht mit den Prüfsummenlisten des Datenträgers
                    vergleichen
  -q, --quiet       keine Fortschrittszeile und keine Zusammenfassung
      --mount       ein Laufwerk, dessen Medium nicht eingehängt ist, wird über
                    UDisks2 schreibgeschützt eingehängt (wie es ein
                    Dateimanager tut; polkit fragt vielleicht nach einem
                    Passwort), geprüft und wieder ausgehängt
      --sysroot=VERZ /sys, /proc und /dev unter VERZ lesen, um Laufwerke zu
                    finden
  -h, --help        diese Hilfe anzeigen und beenden
  -V, --version     Versionsinformation ausgeben und beenden

Ohne --json listet die Standardausgabe den vollen Pfad jeder Datei, die sich
nicht lesen lässt, eine je Zeile, sobald sie gefunden ist (Steuerzeichen
maskiert wie im Protokoll).
Während eine Prüfung läuft, zeigt die Standardfehlerausgabe eine
Fortschrittszeile, wenn sie ein Terminal ist. SIGINT (Strg+C) oder SIGTERM
hält die Prüfung nach dem laufenden Block an; das Protokoll endet dann mit
&quot;Operation was not successfull.&quot;. Ein zweites beendet das Programm sofort, ohne
auf den laufenden Lesevorgang zu warten; das Protokoll behält dann die bis
dahin geschriebenen Zeilen.

Rückgabewert:
  0    der Datenträger wurde durchlaufen und jede Datei gelesen
  1    der Datenträger wurde durchlaufen, einige Dateien ließen sich nicht
       lesen, weichen von einer Prüfsummenliste des Datenträgers ab oder
       stehen in einer und fehlen
  2    die Prüfung schlug fehl: kein Medium, nicht eingehängt, ein Verzeichnis,
       das sich nicht auflisten ließ, oder ein unbekanntes ZIEL
  64   falscher Aufruf
  130  durch SIGINT oder SIGTERM angehalten
Ein JSON-Bericht oder eine Dateiliste, die sich nicht schreiben lässt, ergibt
ebenfalls 2.
</translation>
    </message>
    <message>
        <source>--list takes no --map</source>
        <translation>--list nimmt kein --map</translation>
    </message>
    <message>
        <source>mounted %1 at %2</source>
        <translation>%1 an %2 eingehängt</translation>
    </message>
    <message>
        <source>could not unmount %1: %2</source>
        <translation>%1 ließ sich nicht aushängen: %2</translation>
    </message>
    <message>
        <source>checksum lists: %1, files verified: %2, differ: %3</source>
        <translation>Prüfsummenlisten: %1, Dateien verglichen: %2, abweichend: %3</translation>
    </message>
    <message>
        <source>, missing: %1</source>
        <translation>, fehlen: %1</translation>
    </message>
    <message>
        <source>cannot write the list of damaged files: %1</source>
        <translation>die Liste der beschädigten Dateien lässt sich nicht schreiben: %1</translation>
    </message>
    <message>
        <source>
History of checks:
      --history=FILE  keep the history of checks in FILE (default:
                    $XDG_DATA_HOME/zodizede/history.sqlite)
      --no-history  record nothing and compare with nothing
      --history     without =FILE: check nothing, list the checks recorded
                    for TARGET&apos;s volume (for every volume without TARGET);
                    with --json as JSON
Each check is recorded in the history with every file&apos;s size, date and a
fingerprint of its content, and compared with the check before of the same
volume. A history that cannot be written gives one warning; the check and
its exit status stay as they are.
</source>
        <translation>
Verlauf der Prüfungen:
      --history=DATEI den Verlauf der Prüfungen in DATEI führen (Vorgabe:
                    $XDG_DATA_HOME/zodizede/history.sqlite)
      --no-history  nichts aufzeichnen und mit nichts vergleichen
      --history     ohne =DATEI: nichts prüfen, die aufgezeichneten Prüfungen
                    des Datenträgers von ZIEL auflisten (ohne ZIEL die aller
                    Datenträger); mit --json als JSON
Jede Prüfung wird im Verlauf mit Größe, Datum und einem Fingerabdruck des
Inhalts jeder Datei aufgezeichnet und mit der vorigen Prüfung desselben
Datenträgers verglichen. Ein Verlauf, der sich nicht schreiben lässt, ergibt
eine Warnung; die Prüfung und ihr Rückgabewert bleiben, wie sie sind.
</translation>
    </message>
    <message>
        <source>--history needs a file name</source>
        <translation>--history braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--history lists the record; it goes with neither --list nor --no-history</source>
        <translation>--history listet den Verlauf auf; es geht weder mit --list noch mit --no-history</translation>
    </message>
    <message>
        <source>history %1: %2</source>
        <translation>Verlauf %1: %2</translation>
    </message>
    <message>
        <source>date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>volume</source>
        <translation>Datenträger</translation>
    </message>
    <message>
        <source>type</source>
        <translation>Dateisystem</translation>
    </message>
    <message>
        <source>outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>MB/s</translation>
    </message>
    <message>
        <source>changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>no checksum lists on the medium</source>
        <translation>keine Prüfsummenlisten auf dem Medium</translation>
    </message>
    <message>
        <source>--history FILE is --history=FILE when FILE is a file or its name ends in
.sqlite; a directory or a drive after --history is the TARGET.
</source>
        <translation>--history DATEI ist --history=DATEI, wenn DATEI eine Datei ist oder ihr Name
auf .sqlite endet; ein Verzeichnis oder Laufwerk nach --history ist das ZIEL.
</translation>
    </message>
    <message>
        <source>%1 needs a file name</source>
        <translation>%1 braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--report and --premis go with a check</source>
        <translation>--report und --premis gehören zu einer Prüfung</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>
The history on a PostgreSQL server, shared by many stations:
      --history=postgresql://[USER@]HOST[:PORT]/DATABASE  (or postgres://,
                    or libpq&apos;s key=value connection string) keep the
                    history there; passwords and TLS from libpq&apos;s usual
                    places (~/.pgpass, PGSSLMODE, service files)
Without --history, $ZODIZEDE_HISTORY, else history= in
$XDG_CONFIG_HOME/zodizede/zodizede.conf, names the history (a file or a
server); the window reads the same.
      --history-import=FILE  check nothing, copy the history in FILE (an
                    SQLite file) into the history in use; importing twice
                    adds nothing
      --media       check nothing, list every medium the history knows:
                    label, type, size, identity, its last check (date,
                    station, outcome), its condition (good, weak, damaged,
                    changed, unchecked) and its number of checks; with
                    --json as JSON
      --due=DAYS    with --media: only those not checked for DAYS days, or
                    found worse by their last check than by the one before
</source>
        <translation>
Der Verlauf auf einem PostgreSQL-Server, geteilt von vielen Stationen:
      --history=postgresql://[NUTZER@]RECHNER[:PORT]/DATENBANK  (oder postgres://
                    oder libpqs Verbindungszeichenkette Schlüssel=Wert) den
                    Verlauf dort führen; Passwörter und TLS von libpqs
                    üblichen Orten (~/.pgpass, PGSSLMODE, Dienstdateien)
Ohne --history nennt $ZODIZEDE_HISTORY, sonst history= in
$XDG_CONFIG_HOME/zodizede/zodizede.conf, den Verlauf (eine Datei oder einen
Server); das Fenster liest dasselbe.
      --history-import=DATEI  nichts prüfen, den Verlauf in DATEI (einer
                    SQLite-Datei) in den benutzten Verlauf übernehmen;
                    zweimal übernommen fügt nichts hinzu
      --media       nichts prüfen, jedes Medium auflisten, das der Verlauf kennt:
                    Bezeichnung, Typ, Größe, Kennung, seine letzte Prüfung
                    (Datum, Station, Ergebnis), sein Zustand (good, weak,
                    damaged, changed, unchecked) und die Zahl seiner
                    Prüfungen; mit --json als JSON
      --due=TAGE    mit --media: nur die seit TAGE Tagen nicht geprüften, oder
                    die ihre letzte Prüfung schlechter fand als die davor
</translation>
    </message>
    <message>
        <source>--history-import needs a file name</source>
        <translation>--history-import braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--due needs a number of days</source>
        <translation>--due braucht eine Zahl von Tagen</translation>
    </message>
    <message>
        <source>--media and --history-import read the history; they go with no TARGET, --list, --history, --map or --no-history</source>
        <translation>--media und --history-import lesen den Verlauf; sie gehen mit keinem ZIEL, --list, --history, --map oder --no-history</translation>
    </message>
    <message>
        <source>--media goes without --history-import</source>
        <translation>--media geht ohne --history-import</translation>
    </message>
    <message>
        <source>--due goes with --media</source>
        <translation>--due gehört zu --media</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>checks imported into %1: %2</source>
        <translation>in %1 übernommene Prüfungen: %2</translation>
    </message>
    <message>
        <source>label</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>identity</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>last check</source>
        <translation>letzte Prüfung</translation>
    </message>
    <message>
        <source>station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>condition</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>checks</source>
        <translation>Prüfungen</translation>
    </message>
    <message>
        <source>
Rescue:
      --rescue=DIR  write every file the check reads below DIR, under its path
                    from the volume&apos;s root, from the same reads; damaged files
                    are read on past their failures and hold zeros where
                    nothing reads, with a ddrescue mapfile of each in
                    DIR/.zodizede-rescue/maps. DIR must lie on another drive
      --retries=N   with --rescue: try each page that failed N times more
                    (default 2)
</source>
        <translation>
Rettung:
      --rescue=DIR  jede Datei, die die Prüfung liest, unter ihrem Pfad ab der
                    Wurzel des Datenträgers unter DIR schreiben, aus denselben
                    Lesevorgängen; beschädigte Dateien werden über ihre Fehler
                    hinaus gelesen und enthalten Nullen, wo nichts lesbar ist,
                    mit einer ddrescue-Mapdatei je Datei in
                    DIR/.zodizede-rescue/maps. DIR muss auf einem anderen
                    Laufwerk liegen
      --retries=N   mit --rescue: jede fehlgeschlagene Seite N-mal erneut
                    versuchen (Vorgabe 2)
</translation>
    </message>
    <message>
        <source>--rescue needs a folder</source>
        <translation>--rescue braucht einen Ordner</translation>
    </message>
    <message>
        <source>--retries needs a number from 0 to 1000</source>
        <translation>--retries braucht eine Zahl von 0 bis 1000</translation>
    </message>
    <message>
        <source>--rescue goes with a check, not with --list or --history</source>
        <translation>--rescue gehört zu einer Prüfung, nicht zu --list oder --history</translation>
    </message>
    <message>
        <source>
Surface scan:
      --surface TARGET  check no files: read the whole device of TARGET (a
                    drive&apos;s device, or a mount point whose device is used)
                    from its first sector to its last, in large direct
                    reads, and map its good, slow, unreadable and untried
                    ranges; standard error lists the slow and unreadable
                    ones in bytes and sectors. Needs read access to the
                    device (root, or its group). The exit status is 0 when
                    every sector read, 1 when some did not, 2 when the scan
                    failed and 130 when it was stopped
      --mapfile=FILE  with --surface: write the map as a GNU ddrescue
                    mapfile to FILE (on another drive), also when stopped
      --json        with --surface: the map as a JSON object
</source>
        <translation>
Oberflächenprüfung:
      --surface ZIEL  keine Dateien prüfen: das ganze Gerät von ZIEL (das
                    Gerät eines Laufwerks, oder ein Einhängepunkt, dessen
                    Gerät genommen wird) vom ersten bis zum letzten Sektor
                    in großen direkten Lesezugriffen lesen und seine guten,
                    langsamen, unlesbaren und nicht versuchten Bereiche
                    kartieren; die Standardfehlerausgabe nennt die langsamen
                    und unlesbaren in Bytes und Sektoren. Braucht Lesezugriff
                    auf das Gerät (root oder seine Gruppe). Der Rückgabewert
                    ist 0, wenn jeder Sektor gelesen wurde, 1, wenn nicht
                    alle, 2, wenn die Prüfung fehlschlug, und 130, wenn sie
                    abgebrochen wurde
      --mapfile=DATEI  mit --surface: die Karte als Mapfile von GNU ddrescue
                    in DATEI schreiben (auf einem anderen Laufwerk), auch nach
                    einem Abbruch
      --json        mit --surface: die Karte als JSON-Objekt
</translation>
    </message>
    <message>
        <source>--mapfile needs a file name</source>
        <translation>--mapfile braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--mapfile goes with --surface</source>
        <translation>--mapfile gehört zu --surface</translation>
    </message>
    <message>
        <source>--surface goes with --json, --mapfile and --quiet only</source>
        <translation>--surface geht nur mit --json, --mapfile und --quiet</translation>
    </message>
    <message>
        <source>--surface needs a TARGET: a drive&apos;s device or a mount point</source>
        <translation>--surface braucht ein ZIEL: das Gerät eines Laufwerks oder einen Einhängepunkt</translation>
    </message>
    <message>
        <source>unreadable: %1</source>
        <translation>unlesbar: %1</translation>
    </message>
    <message>
        <source>slow: %1</source>
        <translation>langsam: %1</translation>
    </message>
    <message>
        <source>untried: %1</source>
        <translation>nicht versucht: %1</translation>
    </message>
    <message>
        <source>%1: no such device or mount point (%2)</source>
        <translation>%1: kein solches Gerät und kein solcher Einhängepunkt (%2)</translation>
    </message>
    <message>
        <source>%1: not a mount point; give the drive&apos;s device</source>
        <translation>%1: kein Einhängepunkt; das Gerät des Laufwerks angeben</translation>
    </message>
    <message>
        <source>%1: mounted from %2, which is no block device</source>
        <translation>%1: eingehängt von %2, das kein Blockgerät ist</translation>
    </message>
    <message>
        <source>%1: not a block device or mount point</source>
        <translation>%1: weder Blockgerät noch Einhängepunkt</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 lies on the device being scanned; give a place on another drive</source>
        <translation>%1 liegt auf dem geprüften Gerät; einen Ort auf einem anderen Laufwerk angeben</translation>
    </message>
    <message>
        <source>the device went away: %1</source>
        <translation>das Gerät ist verschwunden: %1</translation>
    </message>
    <message>
        <source>surface %1%  %2 of %3  %4  %5  %6 left</source>
        <translation>Oberfläche %1 %  %2 von %3  %4  %5  noch %6</translation>
    </message>
    <message numerus="yes">
        <source>%Ln unreadable ranges</source>
        <translation>
            <numerusform>%Ln unlesbarer Bereich</numerusform>
            <numerusform>%Ln unlesbare Bereiche</numerusform>
        </translation>
    </message>
    <message>
        <source>what the ranges hold is not known: %1</source>
        <translation>was die Bereiche enthalten, ist nicht bekannt: %1</translation>
    </message>
    <message>
        <source>
Reports:
      --report=FILE  write the check as one HTML page to FILE: the medium,
                    the outcome and its counts, the notices and their
                    details, the read speed over the check; it needs nothing
                    else to open and prints on A4
      --premis=FILE  write the check as PREMIS 3 events to FILE (XML)
      --id=TEXT     the number the collection&apos;s catalogue knows the medium
                    by (a barcode, a shelf mark): kept with the check in the
                    history and shown in the reports, --history and --media;
                    up to 256 bytes, no control characters
A report that cannot be written is said, and gives exit status 2; the
check&apos;s own outcome stands.
</source>
        <translation>
Berichte:
      --report=DATEI  die Prüfung als eine HTML-Seite in DATEI schreiben: das
                    Medium, das Ergebnis mit seinen Zahlen, die Hinweise mit
                    ihren Einzelheiten, die Lesegeschwindigkeit im Verlauf;
                    sie braucht nichts anderes zum Öffnen und druckt auf A4
      --premis=DATEI  die Prüfung als PREMIS-3-Ereignisse in DATEI schreiben (XML)
      --id=TEXT     die Nummer, unter der der Katalog der Sammlung das Medium
                    führt (ein Strichcode, eine Signatur): mit der Prüfung im
                    Verlauf der Prüfungen gespeichert und in den Berichten,
                    --history und --media gezeigt; bis zu 256 Bytes, keine
                    Steuerzeichen
Ein Bericht, der nicht geschrieben werden kann, wird gemeldet und ergibt den
Exit-Status 2; das Ergebnis der Prüfung selbst bleibt.
</translation>
    </message>
    <message>
        <source>the catalogue id is empty</source>
        <translation>die Katalognummer ist leer</translation>
    </message>
    <message>
        <source>the catalogue id is longer than %1 bytes</source>
        <translation>die Katalognummer ist länger als %1 Bytes</translation>
    </message>
    <message>
        <source>the catalogue id holds a control character (a line end, a tab...)</source>
        <translation>die Katalognummer enthält ein Steuerzeichen (ein Zeilenende, einen Tabulator...)</translation>
    </message>
    <message>
        <source>--id goes with a check</source>
        <translation>--id gehört zu einer Prüfung</translation>
    </message>
    <message>
        <source>catalogue id</source>
        <translation>Katalognummer</translation>
    </message>
    <message>
        <source>--ids and --ask-id go without each other</source>
        <translation>--ids und --ask-id schließen einander aus</translation>
    </message>
    <message>
        <source>--watch takes no TARGET, --list, --history, --media, --surface, --rescue or --id</source>
        <translation>--watch nimmt kein ZIEL, kein --list, --history, --media, --surface, --rescue oder --id</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1, Zeile %2: %3</translation>
    </message>
    <message>
        <source>waiting for media; Ctrl+C ends the batch</source>
        <translation>warte auf Medien; Strg+C beendet den Stapel</translation>
    </message>
    <message>
        <source>catalogue id of %1 in %2: </source>
        <translation>Katalognummer von %1 in %2: </translation>
    </message>
    <message>
        <source>not a catalogue id; again: </source>
        <translation>keine Katalognummer; noch einmal: </translation>
    </message>
    <message>
        <source>not ejected: %1</source>
        <translation>nicht ausgeworfen: %1</translation>
    </message>
    <message>
        <source>batch: %1 media, %2 good, %3 damaged, %4 not checked</source>
        <translation>Stapel: %1 Medien, %2 gut, %3 beschädigt, %4 nicht geprüft</translation>
    </message>
    <message>
        <source>
A stack of media, one after another:
      --watch       check each medium that goes into an optical or removable
                    drive (mounted through UDisks2 where nobody has, and
                    unmounted again), then wait for the next; a line per
                    medium on standard output: catalogue id, label, outcome,
                    read errors, changes, and why it was not checked or
                    ejected (JSON lines with --json). Ctrl+C ends the batch
                    after the medium in progress, with its summary
      --eject       with --watch: eject each medium once checked
      --ids=FILE    with --watch: the media&apos;s catalogue ids, a line each, in
                    the order they go in; a blank line is a medium without
                    one; media past the last line are &quot;unassigned&quot;
      --ask-id      with --watch: ask for each medium&apos;s catalogue id on
                    standard input (a barcode scanner types it); the end of
                    input ends the batch
      --manifest=FILE  with --watch: add a CSV row per medium to FILE as it
                    ends: id, label, type, size, identity, date, outcome,
                    files, errors, weak, mismatched, changes, log, report,
                    reason
With --watch the names of --log, --report and --premis may hold {n} (the
medium&apos;s number in the batch) and {id} (its catalogue id); a name with
neither gets -{n} before its extension (ravide-1.log, ravide-2.log...).
The exit status is 0 when every medium read whole, 1 when some did not,
2 when some could not be checked.
</source>
        <translation>
Ein Stapel Medien, eines nach dem anderen:
      --watch       jedes Medium prüfen, das in ein optisches oder
                    Wechsellaufwerk kommt (über UDisks2 eingehängt, wo es
                    niemand ist, und wieder ausgehängt), dann auf das nächste
                    warten; eine Zeile je Medium auf der Standardausgabe:
                    Katalognummer, Bezeichnung, Ergebnis, Lesefehler,
                    Änderungen und warum es nicht geprüft oder ausgeworfen
                    wurde (JSON-Zeilen mit --json). Strg+C beendet den Stapel
                    nach dem Medium in Arbeit, mit seiner Zusammenfassung
      --eject       mit --watch: jedes Medium nach der Prüfung auswerfen
      --ids=DATEI   mit --watch: die Katalognummern der Medien, eine je Zeile,
                    in der Reihenfolge, in der sie eingelegt werden; eine
                    leere Zeile ist ein Medium ohne; Medien nach der letzten
                    Zeile heißen &quot;unassigned&quot;
      --ask-id      mit --watch: die Katalognummer jedes Mediums auf der
                    Standardeingabe erfragen (ein Strichcodeleser tippt sie);
                    das Ende der Eingabe beendet den Stapel
      --manifest=DATEI  mit --watch: je Medium eine CSV-Zeile an DATEI
                    anfügen, sobald es fertig ist: id, label, type, size,
                    identity, date, outcome, files, errors, weak, mismatched,
                    changes, log, report, reason
Mit --watch dürfen die Namen von --log, --report und --premis {n} (die Nummer
des Mediums im Stapel) und {id} (seine Katalognummer) enthalten; ein Name ohne
beides bekommt -{n} vor seine Endung (ravide-1.log, ravide-2.log...).
Der Exit-Status ist 0, wenn jedes Medium ganz gelesen wurde, 1, wenn manche
nicht, 2, wenn manche nicht geprüft werden konnten.
</translation>
    </message>
    <message>
        <source>--eject, --ids, --ask-id and --manifest go with --watch</source>
        <translation>--eject, --ids, --ask-id und --manifest gehören zu --watch</translation>
    </message>
    <message>
        <source>                    A DIR that holds a rescue of the same medium is continued:
                    files it holds whole are not read again, damaged ones
                    only where their mapfile lacks bytes
      --combine     with --rescue: DIR holds the rescue of another copy of
                    this medium; fill its holes from this one, file by file,
                    where size, date and every byte both read agree
</source>
        <translation>                    Ein DIR mit einer Rettung desselben Datenträgers wird
                    fortgesetzt: vollständig gesicherte Dateien werden nicht
                    erneut gelesen, beschädigte nur, wo ihrer Mapfile Bytes
                    fehlen
      --combine     mit --rescue: DIR enthält die Rettung einer anderen Kopie
                    dieses Datenträgers; ihre Lücken aus diesem füllen, Datei
                    für Datei, wo Größe, Datum und jedes von beiden gelesene
                    Byte übereinstimmen
</translation>
    </message>
    <message>
        <source>--combine goes with --rescue</source>
        <translation>--combine gehört zu --rescue</translation>
    </message>
    <message>
        <source>newly unreadable: %1</source>
        <translation>neu unlesbar: %1</translation>
    </message>
    <message>
        <source>newly slow: %1</source>
        <translation>neu langsam: %1</translation>
    </message>
    <message>
        <source>readable again: %1</source>
        <translation>wieder lesbar: %1</translation>
    </message>
    <message>
        <source>A scan that ends or is stopped is recorded in the history of checks
(--history=FILE, --no-history) with the medium&apos;s checks, and the next
scan of the medium says which ranges are newly unreadable or slow.
</source>
        <translation>Eine Oberflächenprüfung, die endet oder angehalten wird, wird im Verlauf der
Prüfungen (--history=DATEI, --no-history) bei den Prüfungen des Mediums
aufgezeichnet, und die nächste des Mediums nennt die neu unlesbaren oder
langsamen Bereiche.
</translation>
    </message>
</context>
<context>
    <name>zodizede::Texts</name>
    <message>
        <source>file %1, its bytes %2 to %3</source>
        <translation>Datei %1, ihre Bytes %2 bis %3</translation>
    </message>
    <message>
        <source>directory %1, which lists: %2</source>
        <translation>Verzeichnis %1, es enthält: %2</translation>
    </message>
    <message>
        <source>the %1 file system&apos;s %2</source>
        <translation>%2 des Dateisystems %1</translation>
    </message>
    <message>
        <source>space the file system does not use</source>
        <translation>Platz, den das Dateisystem nicht belegt</translation>
    </message>
    <message>
        <source>not known what it holds</source>
        <translation>unbekannt, was er enthält</translation>
    </message>
    <message>
        <source>a surface scan reads the device itself: run it as root (sudo zodizede-check ...)</source>
        <translation>eine Oberflächenprüfung liest das Gerät selbst: als root starten (sudo zodizede-check ...)</translation>
    </message>
    <message>
        <source>a surface scan reads the device itself: run it as root (sudo zodizede-check ...), or as a member of the group %s</source>
        <translation>eine Oberflächenprüfung liest das Gerät selbst: als root starten (sudo zodizede-check ...) oder als Mitglied der Gruppe %s</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more</source>
        <translation>
            <numerusform>… und %Ln weitere</numerusform>
            <numerusform>… und %Ln weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files</source>
        <translation>
            <numerusform>%Ln Datei</numerusform>
            <numerusform>%Ln Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln read errors</source>
        <translation>
            <numerusform>%Ln Lesefehler</numerusform>
            <numerusform>%Ln Lesefehler</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>Operation was not successfull.</source>
        <translation>Der Vorgang war nicht erfolgreich.</translation>
    </message>
    <message>
        <source>Disk checked.</source>
        <translation>Datenträger geprüft.</translation>
    </message>
    <message>
        <source>There were errors. See ravide.log for details.</source>
        <translation>Es gab Fehler. Einzelheiten stehen in ravide.log.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>PLEASE WAIT, terminating the scan</source>
        <translation>BITTE WARTEN, die Prüfung wird beendet</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>Prüfung läuft …</translation>
    </message>
    <message>
        <source>There were errors. See %s for details.</source>
        <translation>Es gab Fehler. Einzelheiten stehen in %s.</translation>
    </message>
    <message numerus="yes">
        <source>%n files were slow to read. The medium may be wearing out: copy your files from it soon.</source>
        <translation>
            <numerusform>%n Datei ließ sich nur langsam lesen. Das Medium nutzt sich vielleicht ab: Kopieren Sie Ihre Dateien bald davon.</numerusform>
            <numerusform>%n Dateien ließen sich nur langsam lesen. Das Medium nutzt sich vielleicht ab: Kopieren Sie Ihre Dateien bald davon.</numerusform>
        </translation>
    </message>
    <message>
        <source>Damaged files:</source>
        <translation>Beschädigte Dateien:</translation>
    </message>
    <message>
        <source>%s: reads to byte %s of %s (%s%)</source>
        <translation>%s: lesbar bis Byte %s von %s (%s %)</translation>
    </message>
    <message>
        <source>%s: reads to about byte %s of %s (%s%); the file system tells no finer</source>
        <translation>%s: lesbar bis etwa Byte %s von %s (%s %); genauer sagt es das Dateisystem nicht</translation>
    </message>
    <message>
        <source>%s: %s of %s bytes still read (%s%), unreadable from byte %s</source>
        <translation>%s: %s von %s Bytes noch lesbar (%s %), unlesbar ab Byte %s</translation>
    </message>
    <message>
        <source>%s: could not be opened</source>
        <translation>%s: ließ sich nicht öffnen</translation>
    </message>
    <message numerus="yes">
        <source>%s: slowest block %s s at byte %s, %n slow blocks</source>
        <translation>
            <numerusform>%s: langsamster Block %s s bei Byte %s, %n langsamer Block</numerusform>
            <numerusform>%s: langsamster Block %s s bei Byte %s, %n langsame Blöcke</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files differ from the checksum lists on the medium.</source>
        <translation>
            <numerusform>%n Datei weicht von den Prüfsummenlisten auf dem Medium ab.</numerusform>
            <numerusform>%n Dateien weichen von den Prüfsummenlisten auf dem Medium ab.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files named by the checksum lists on the medium are missing.</source>
        <translation>
            <numerusform>%n Datei aus den Prüfsummenlisten auf dem Medium fehlt.</numerusform>
            <numerusform>%n Dateien aus den Prüfsummenlisten auf dem Medium fehlen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files named by them are missing.</source>
        <translation>
            <numerusform>%n Datei aus ihnen fehlt.</numerusform>
            <numerusform>%n Dateien aus ihnen fehlen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Differ:</source>
        <translation>Abweichend:</translation>
    </message>
    <message>
        <source>Missing:</source>
        <translation>Fehlend:</translation>
    </message>
    <message>
        <source>There were errors. %s</source>
        <translation>Es gab Fehler. %s</translation>
    </message>
    <message>
        <source>No log was written.</source>
        <translation>Es wurde kein Protokoll geschrieben.</translation>
    </message>
    <message>
        <source>The log %s could not be written.</source>
        <translation>Das Protokoll %s ließ sich nicht schreiben.</translation>
    </message>
    <message>
        <source>The log %s is in use by another check; this check wrote none.</source>
        <translation>Das Protokoll %s wird von einer anderen Prüfung benutzt; diese Prüfung hat keines geschrieben.</translation>
    </message>
    <message>
        <source>Log: %s</source>
        <translation>Protokoll: %s</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Protokoll öffnen</translation>
    </message>
    <message>
        <source>No CD, DVD, USB or card drive found</source>
        <translation>Kein CD-, DVD-, USB- oder Kartenlaufwerk gefunden</translation>
    </message>
    <message>
        <source>There is no CD, DVD, USB or card drive to check. Insert a disc, or plug in a USB stick or a card reader, and choose it in the Drive list.</source>
        <translation>Es gibt kein CD-, DVD-, USB- oder Kartenlaufwerk zu prüfen. Legen Sie eine Disc ein oder stecken Sie einen USB-Stick oder ein Kartenlesegerät an, und wählen Sie es in der Liste „Laufwerk“.</translation>
    </message>
    <message>
        <source>There is no medium in %s.</source>
        <translation>In %s ist kein Medium.</translation>
    </message>
    <message>
        <source>The medium in %s is not mounted, and there is no UDisks2 service to mount it. Mount it with the file manager, or as root: mount -o ro %s /mnt, then check it again.</source>
        <translation>Das Medium in %s ist nicht eingehängt, und es gibt keinen UDisks2-Dienst, der es einhängen könnte. Hängen Sie es mit dem Dateimanager ein oder als root: mount -o ro %s /mnt, und prüfen Sie es dann noch einmal.</translation>
    </message>
    <message>
        <source>The medium in %s is not mounted and could not be mounted: %s</source>
        <translation>Das Medium in %s ist nicht eingehängt und ließ sich nicht einhängen: %s</translation>
    </message>
    <message>
        <source>UDisks2 does not know the device</source>
        <translation>UDisks2 kennt das Gerät nicht</translation>
    </message>
    <message>
        <source>UDisks2 is gone</source>
        <translation>UDisks2 läuft nicht mehr</translation>
    </message>
    <message numerus="yes">
        <source>%n files can no longer be read</source>
        <translation>
            <numerusform>%n Datei lässt sich nicht mehr lesen</numerusform>
            <numerusform>%n Dateien lassen sich nicht mehr lesen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files can be read again</source>
        <translation>
            <numerusform>%n Datei lässt sich wieder lesen</numerusform>
            <numerusform>%n Dateien lassen sich wieder lesen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files became weak (hard to read)</source>
        <translation>
            <numerusform>%n Datei ist schwach geworden (schwer zu lesen)</numerusform>
            <numerusform>%n Dateien sind schwach geworden (schwer zu lesen)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files changed although their size and date did not</source>
        <translation>
            <numerusform>%n Datei hat sich verändert, obwohl Größe und Datum gleich blieben</numerusform>
            <numerusform>%n Dateien haben sich verändert, obwohl Größe und Datum gleich blieben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files modified</source>
        <translation>
            <numerusform>%n Datei geändert</numerusform>
            <numerusform>%n Dateien geändert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files missing</source>
        <translation>
            <numerusform>%n Datei fehlt</numerusform>
            <numerusform>%n Dateien fehlen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files added</source>
        <translation>
            <numerusform>%n Datei hinzugekommen</numerusform>
            <numerusform>%n Dateien hinzugekommen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files no longer match the checksum lists</source>
        <translation>
            <numerusform>%n Datei stimmt nicht mehr mit den Prüfsummenlisten überein</numerusform>
            <numerusform>%n Dateien stimmen nicht mehr mit den Prüfsummenlisten überein</numerusform>
        </translation>
    </message>
    <message>
        <source>Since the check of %s: %s</source>
        <translation>Seit der Prüfung vom %s: %s</translation>
    </message>
    <message>
        <source>The history of checks: %s</source>
        <translation>Der Verlauf der Prüfungen: %s</translation>
    </message>
    <message>
        <source>Can no longer be read:</source>
        <translation>Lassen sich nicht mehr lesen:</translation>
    </message>
    <message>
        <source>Can be read again:</source>
        <translation>Lassen sich wieder lesen:</translation>
    </message>
    <message>
        <source>Became weak (hard to read):</source>
        <translation>Schwach geworden (schwer zu lesen):</translation>
    </message>
    <message>
        <source>Changed although size and date did not:</source>
        <translation>Verändert, obwohl Größe und Datum gleich blieben:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Geändert:</translation>
    </message>
    <message>
        <source>Added:</source>
        <translation>Hinzugekommen:</translation>
    </message>
    <message>
        <source>No longer match the checksum lists:</source>
        <translation>Stimmen nicht mehr mit den Prüfsummenlisten überein:</translation>
    </message>
    <message>
        <source>checked</source>
        <translation>geprüft</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>first check</source>
        <translation>erste Prüfung</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>this check is not recorded: %s</source>
        <translation>diese Prüfung wird nicht aufgezeichnet: %s</translation>
    </message>
    <message>
        <source>the volume could not be told apart from others; this check is not recorded</source>
        <translation>der Datenträger ließ sich nicht von anderen unterscheiden; diese Prüfung wird nicht aufgezeichnet</translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read</source>
        <translation>
            <numerusform>%n Datei ließ sich nicht lesen</numerusform>
            <numerusform>%n Dateien ließen sich nicht lesen</numerusform>
        </translation>
    </message>
    <message>
        <source>Slow to read:</source>
        <translation>Nur langsam lesbar:</translation>
    </message>
    <message>
        <source>read errors</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>Check of %s</source>
        <translation>Prüfung von %s</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>Catalogue number</source>
        <translation>Katalognummer</translation>
    </message>
    <message>
        <source>Drive or folder</source>
        <translation>Laufwerk oder Ordner</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Files read</source>
        <translation>Gelesene Dateien</translation>
    </message>
    <message>
        <source>Bytes read</source>
        <translation>Gelesene Bytes</translation>
    </message>
    <message>
        <source>Read errors</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>%s s</source>
        <translation>%s s</translation>
    </message>
    <message>
        <source>%s MB/s</source>
        <translation>%s MB/s</translation>
    </message>
    <message>
        <source>Record of checks</source>
        <translation>Prüfungsverlauf</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>Read speed over the check</source>
        <translation>Lesegeschwindigkeit im Verlauf der Prüfung</translation>
    </message>
    <message>
        <source>MB/s (up to %s) over the megabytes read (%s in all)</source>
        <translation>MB/s (bis %s) über den gelesenen Megabytes (%s insgesamt)</translation>
    </message>
    <message>
        <source>Nothing was read.</source>
        <translation>Es wurde nichts gelesen.</translation>
    </message>
    <message>
        <source>The rescue folder %s lies on the medium being checked: choose a folder on another drive.</source>
        <translation>Der Rettungsordner %s liegt auf dem geprüften Datenträger: Wählen Sie einen Ordner auf einem anderen Laufwerk.</translation>
    </message>
    <message>
        <source>The rescue folder %s cannot be written: %s</source>
        <translation>In den Rettungsordner %s kann nicht geschrieben werden: %s</translation>
    </message>
    <message numerus="yes">
        <source>%n files saved whole</source>
        <translation>
            <numerusform>%n Datei vollständig gesichert</numerusform>
            <numerusform>%n Dateien vollständig gesichert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files saved in part</source>
        <translation>
            <numerusform>%n Datei teilweise gesichert</numerusform>
            <numerusform>%n Dateien teilweise gesichert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files not saved</source>
        <translation>
            <numerusform>%n Datei nicht gesichert</numerusform>
            <numerusform>%n Dateien nicht gesichert</numerusform>
        </translation>
    </message>
    <message>
        <source>%s (%s of their bytes)</source>
        <translation>%s (%s ihrer Bytes)</translation>
    </message>
    <message>
        <source>Rescued into %s: %s</source>
        <translation>Gerettet nach %s: %s</translation>
    </message>
    <message>
        <source>The rescue folder is full: the files not saved need %s MB more room there.</source>
        <translation>Der Rettungsordner ist voll: Die nicht gesicherten Dateien brauchen dort %s MB mehr Platz.</translation>
    </message>
    <message numerus="yes">
        <source>%n names could not be written in the rescue folder</source>
        <translation>
            <numerusform>%n Name konnte im Rettungsordner nicht geschrieben werden</numerusform>
            <numerusform>%n Namen konnten im Rettungsordner nicht geschrieben werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries not copied (FIFOs, sockets, devices or other file systems)</source>
        <translation>
            <numerusform>%n Eintrag nicht kopiert (FIFO, Socket, Gerät oder anderes Dateisystem)</numerusform>
            <numerusform>%n Einträge nicht kopiert (FIFOs, Sockets, Geräte oder andere Dateisysteme)</numerusform>
        </translation>
    </message>
    <message>
        <source>good</source>
        <translation>gut</translation>
    </message>
    <message>
        <source>weak</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>beschädigt</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>verändert</translation>
    </message>
    <message>
        <source>unchecked</source>
        <translation>ungeprüft</translation>
    </message>
    <message>
        <source>The device could not be opened for reading its file system.</source>
        <translation>Das Gerät ließ sich nicht öffnen, um sein Dateisystem zu lesen.</translation>
    </message>
    <message>
        <source>The program that reads file systems (zodizede-layout) could not be started.</source>
        <translation>Das Programm, das Dateisysteme liest (zodizede-layout), ließ sich nicht starten.</translation>
    </message>
    <message>
        <source>The file system&apos;s structures could not be read.</source>
        <translation>Die Strukturen des Dateisystems ließen sich nicht lesen.</translation>
    </message>
    <message>
        <source>The medium holds no file system whose structures could be read.</source>
        <translation>Das Medium enthält kein Dateisystem, dessen Strukturen sich lesen ließen.</translation>
    </message>
    <message>
        <source>the drive cannot eject its medium</source>
        <translation>das Laufwerk kann sein Medium nicht auswerfen</translation>
    </message>
    <message>
        <source>bytes %1 to %2 (sectors %3 to %4)</source>
        <translation>Bytes %1 bis %2 (Sektoren %3 bis %4)</translation>
    </message>
    <message>
        <source>%1 of %2 read, slow ranges: %3, unreadable ranges: %4, %5 s, %6 MB/s</source>
        <translation>%1 von %2 gelesen, langsame Bereiche: %3, unlesbare Bereiche: %4, %5 s, %6 MB/s</translation>
    </message>
    <message>
        <source>UDisks2 gave no descriptor of the device</source>
        <translation>UDisks2 hat keinen Deskriptor des Geräts geliefert</translation>
    </message>
    <message>
        <source>The rescue folder %s holds a rescue whose record (.zodizede-rescue/state) cannot be read: choose another folder.</source>
        <translation>Der Rettungsordner %s enthält eine Rettung, deren Aufzeichnung (.zodizede-rescue/state) nicht gelesen werden kann: Wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>The rescue folder %s holds the rescue of another medium: choose another folder, or combine the two on purpose (zodizede-check --combine) where this medium is a copy of that one.</source>
        <translation>Der Rettungsordner %s enthält die Rettung eines anderen Datenträgers: Wählen Sie einen anderen Ordner, oder führen Sie beide bewusst zusammen (zodizede-check --combine), wenn dieser Datenträger eine Kopie jenes ist.</translation>
    </message>
    <message numerus="yes">
        <source>%n files were not read again: the rescue folder holds them whole already</source>
        <translation>
            <numerusform>%n Datei wurde nicht erneut gelesen: Der Rettungsordner enthält sie bereits vollständig</numerusform>
            <numerusform>%n Dateien wurden nicht erneut gelesen: Der Rettungsordner enthält sie bereits vollständig</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files were left as the rescue folder had them: this medium&apos;s differ in size, date or bytes</source>
        <translation>
            <numerusform>%n Datei blieb, wie der Rettungsordner sie hatte: Die dieses Datenträgers weicht in Größe, Datum oder Bytes ab</numerusform>
            <numerusform>%n Dateien blieben, wie der Rettungsordner sie hatte: Die dieses Datenträgers weichen in Größe, Datum oder Bytes ab</numerusform>
        </translation>
    </message>
    <message>
        <source>The rescue folder&apos;s record could not be written (%s): a later rescue reads again what it would have known.</source>
        <translation>Die Aufzeichnung des Rettungsordners konnte nicht geschrieben werden (%s): Eine spätere Rettung liest erneut, was sie sonst gewusst hätte.</translation>
    </message>
    <message numerus="yes">
        <source>%n ranges newly unreadable</source>
        <translation>
            <numerusform>%n Bereich neu unlesbar</numerusform>
            <numerusform>%n Bereiche neu unlesbar</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ranges newly slow</source>
        <translation>
            <numerusform>%n Bereich neu langsam</numerusform>
            <numerusform>%n Bereiche neu langsam</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ranges readable again</source>
        <translation>
            <numerusform>%n Bereich wieder lesbar</numerusform>
            <numerusform>%n Bereiche wieder lesbar</numerusform>
        </translation>
    </message>
    <message>
        <source>Since the surface scan of %s: %s</source>
        <translation>Seit der Oberflächenprüfung vom %s: %s</translation>
    </message>
    <message>
        <source>nothing newly unreadable or slow</source>
        <translation>nichts neu unlesbar oder langsam</translation>
    </message>
    <message>
        <source>The first surface scan of this medium in the history.</source>
        <translation>Die erste Oberflächenprüfung dieses Mediums im Verlauf.</translation>
    </message>
    <message>
        <source>The surface scan of %s read a device of another size (%s bytes): not compared.</source>
        <translation>Die Oberflächenprüfung vom %s las ein Gerät anderer Größe (%s Bytes): nicht verglichen.</translation>
    </message>
    <message>
        <source>this surface scan is not recorded: %s</source>
        <translation>diese Oberflächenprüfung wird nicht aufgezeichnet: %s</translation>
    </message>
    <message>
        <source>the medium could not be told apart from others (its file system gives no UUID); this surface scan is not recorded</source>
        <translation>das Medium ließ sich nicht von anderen unterscheiden (sein Dateisystem nennt keine UUID); diese Oberflächenprüfung wird nicht aufgezeichnet</translation>
    </message>
    <message>
        <source>UDisks2 did not answer within %1 seconds</source>
        <translation>UDisks2 hat nicht innerhalb von %1 Sekunden geantwortet</translation>
    </message>
    <message>
        <source>The rescue folder %s holds the rescue of another medium and was left as it was: nothing was read.</source>
        <translation>Der Rettungsordner %s enthält die Rettung eines anderen Datenträgers und blieb, wie er war: Nichts wurde gelesen.</translation>
    </message>
    <message>
        <source>The rescue folder %s holds the rescue of another medium.</source>
        <translation>Der Rettungsordner %s enthält die Rettung eines anderen Datenträgers.</translation>
    </message>
    <message>
        <source>That medium is %s, last checked on %s.</source>
        <translation>Dieser Datenträger ist %s, zuletzt geprüft am %s.</translation>
    </message>
    <message>
        <source>Combining fills the holes of its copies from this medium, only where a file&apos;s size and date agree and every byte both media read is the same; files that differ are left as they are and named at the end. Combine only where this medium is a copy of that one.</source>
        <translation>Zusammenführen füllt die Lücken seiner Kopien aus diesem Datenträger, nur wo Größe und Datum einer Datei übereinstimmen und jedes Byte, das beide Datenträger gelesen haben, gleich ist; abweichende Dateien bleiben, wie sie sind, und werden am Ende genannt. Nur zusammenführen, wenn dieser Datenträger eine Kopie jenes ist.</translation>
    </message>
    <message numerus="yes">
        <source>%n files combined with the rescue folder&apos;s copies</source>
        <translation>
            <numerusform>%n Datei mit der Kopie des Rettungsordners zusammengeführt</numerusform>
            <numerusform>%n Dateien mit den Kopien des Rettungsordners zusammengeführt</numerusform>
        </translation>
    </message>
    <message>
        <source>Left as the rescue folder had them:</source>
        <translation>Belassen, wie der Rettungsordner sie hatte:</translation>
    </message>
    <message>
        <source>%s: another size or date on this medium</source>
        <translation>%s: andere Größe oder anderes Datum auf diesem Datenträger</translation>
    </message>
    <message>
        <source>%s: other bytes on this medium where both read</source>
        <translation>%s: andere Bytes auf diesem Datenträger, wo beide gelesen haben</translation>
    </message>
</context>
<context>
    <name>zodizede::desktop</name>
    <message>
        <source>Checking a volume for readability</source>
        <translation>Ein Datenträger wird auf Lesbarkeit geprüft</translation>
    </message>
</context>
<context>
    <name>zodizede::window::DriveComboBox</name>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source> (no medium)</source>
        <translation> (kein Medium)</translation>
    </message>
    <message>
        <source> (not mounted)</source>
        <translation> (nicht eingehängt)</translation>
    </message>
</context>
<context>
    <name>zodizede::window::HistoryDialog</name>
    <message>
        <source>History of this medium</source>
        <translation>Verlauf dieses Mediums</translation>
    </message>
    <message>
        <source>Looking for the medium...</source>
        <translation>Medium wird gesucht …</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>MB/s</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>Differences found by the last check:</source>
        <translation>Unterschiede, die die letzte Prüfung gefunden hat:</translation>
    </message>
    <message>
        <source>Forget this medium</source>
        <translation>Dieses Medium vergessen</translation>
    </message>
    <message>
        <source>No medium is mounted in this drive.</source>
        <translation>In diesem Laufwerk ist kein Medium eingehängt.</translation>
    </message>
    <message>
        <source>%1: no checks recorded.</source>
        <translation>%1: keine Prüfungen aufgezeichnet.</translation>
    </message>
    <message>
        <source>Forget every check of this medium?</source>
        <translation>Alle Prüfungen dieses Mediums vergessen?</translation>
    </message>
    <message>
        <source>The medium could not be forgotten: %1</source>
        <translation>Das Medium ließ sich nicht vergessen: %1</translation>
    </message>
    <message>
        <source>Differences found by the check of %1:</source>
        <translation>Unterschiede, die die Prüfung vom %1 fand:</translation>
    </message>
</context>
<context>
    <name>zodizede::window::ShelfDialog</name>
    <message>
        <source>All Media</source>
        <translation>Alle Medien</translation>
    </message>
    <message>
        <source>&amp;Condition:</source>
        <translation>&amp;Zustand:</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Only media &amp;due: not checked for</source>
        <translation>Nur &amp;fällige Medien: nicht geprüft seit</translation>
    </message>
    <message>
        <source>Also those whose last check found them worse than the one before</source>
        <translation>Auch die, die bei der letzten Prüfung schlechter waren als bei der davor</translation>
    </message>
    <message>
        <source> days</source>
        <translation> Tagen</translation>
    </message>
    <message>
        <source>Days since the last check</source>
        <translation>Tage seit der letzten Prüfung</translation>
    </message>
    <message>
        <source>Reading the record of checks...</source>
        <translation>Der Verlauf der Prüfungen wird gelesen …</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Last check</source>
        <translation>Letzte Prüfung</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Prüfungen</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Medien</translation>
    </message>
    <message>
        <source>worse</source>
        <translation>schlechter</translation>
    </message>
    <message>
        <source>The record of checks knows no medium yet.</source>
        <translation>Der Verlauf der Prüfungen kennt noch kein Medium.</translation>
    </message>
    <message>
        <source>Media shown: %1 of %2</source>
        <translation>Angezeigte Medien: %1 von %2</translation>
    </message>
</context>
<context>
    <name>zodizede::window::SurfaceDialog</name>
    <message>
        <source>good</source>
        <translation>gut</translation>
    </message>
    <message>
        <source>slow</source>
        <translation>langsam</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>unlesbar</translation>
    </message>
    <message>
        <source>untried</source>
        <translation>nicht versucht</translation>
    </message>
    <message>
        <source>Surface Scan</source>
        <translation>Oberflächenprüfung</translation>
    </message>
    <message>
        <source>%1 on %2: every sector, from the first to the last; nothing is written.</source>
        <translation>%1 auf %2: jeder Sektor, vom ersten bis zum letzten; nichts wird geschrieben.</translation>
    </message>
    <message>
        <source>Surface picture</source>
        <translation>Bild der Oberfläche</translation>
    </message>
    <message>
        <source>Each cell is a share of the device: green good, yellow hatched slow, red crossed unreadable, grey untried; the table of ranges says the same in words</source>
        <translation>Jedes Feld ist ein Teil des Geräts: grün gut, gelb schraffiert langsam, rot gekreuzt unlesbar, grau nicht versucht; die Tabelle der Bereiche sagt dasselbe in Worten</translation>
    </message>
    <message>
        <source>Start reads the whole device.</source>
        <translation>„Starten“ liest das ganze Gerät.</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>Reads the whole device, sector by sector</source>
        <translation>Liest das ganze Gerät, Sektor für Sektor</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>Ends the scan at its next read; the rest stays untried</source>
        <translation>Beendet die Prüfung beim nächsten Lesen; der Rest bleibt unversucht</translation>
    </message>
    <message>
        <source>Save &amp;Picture...</source>
        <translation>Bild s&amp;peichern …</translation>
    </message>
    <message>
        <source>Saves the grid, its legend and the read speed as a PNG image</source>
        <translation>Speichert das Raster, seine Legende und die Lesegeschwindigkeit als PNG-Bild</translation>
    </message>
    <message>
        <source>&amp;Ranges:</source>
        <translation>&amp;Bereiche:</translation>
    </message>
    <message>
        <source>From byte</source>
        <translation>Ab Byte</translation>
    </message>
    <message>
        <source>To byte</source>
        <translation>Bis Byte</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>What it holds</source>
        <translation>Was er enthält</translation>
    </message>
    <message>
        <source>Ranges of the device</source>
        <translation>Bereiche des Geräts</translation>
    </message>
    <message>
        <source>&amp;Hit files and structures:</source>
        <translation>Betroffene &amp;Dateien und Strukturen:</translation>
    </message>
    <message>
        <source>Hit files and structures</source>
        <translation>Betroffene Dateien und Strukturen</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 wird geöffnet …</translation>
    </message>
    <message>
        <source>Stopping at the next read...</source>
        <translation>Halt beim nächsten Lesen …</translation>
    </message>
    <message>
        <source>Reading: %1% of %2, slow ranges: %3, unreadable ranges: %4</source>
        <translation>Lese: %1 % von %2, langsame Bereiche: %3, unlesbare Bereiche: %4</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Scanned to the end.</source>
        <translation>Bis zum Ende geprüft.</translation>
    </message>
    <message>
        <source>Stopped: what was not reached is untried.</source>
        <translation>Gestoppt: was nicht erreicht wurde, ist nicht versucht.</translation>
    </message>
    <message>
        <source>The device went away: %1.</source>
        <translation>Das Gerät ist verschwunden: %1.</translation>
    </message>
    <message>
        <source>Looking up what the slow and unreadable places hold...</source>
        <translation>Suche, was die langsamen und unlesbaren Stellen enthalten …</translation>
    </message>
    <message>
        <source>No file, directory or structure of the file system is hit.</source>
        <translation>Keine Datei, kein Verzeichnis und keine Struktur des Dateisystems ist betroffen.</translation>
    </message>
    <message>
        <source>What the ranges hold is not known: %1</source>
        <translation>Was die Bereiche enthalten, ist nicht bekannt: %1</translation>
    </message>
    <message>
        <source>Save Picture</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>The picture could not be saved as %1.</source>
        <translation>Das Bild konnte nicht als %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>The picture could not be saved as %1: %2</source>
        <translation>Das Bild konnte nicht als %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>UDisks2 could not open it either: %1</source>
        <translation>Auch UDisks2 konnte es nicht öffnen: %1</translation>
    </message>
    <message>
        <source>Recording the scan...</source>
        <translation>Die Oberflächenprüfung wird aufgezeichnet …</translation>
    </message>
    <message>
        <source>new since the scan before</source>
        <translation>neu seit der vorigen Oberflächenprüfung</translation>
    </message>
    <message>
        <source>unreadable in the scan before</source>
        <translation>bei der vorigen Oberflächenprüfung unlesbar</translation>
    </message>
</context>
<context>
    <name>zodizede::window::SurfacePicture</name>
    <message>
        <source>Good</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Unreadable</source>
        <translation>Unlesbar</translation>
    </message>
    <message>
        <source>Untried</source>
        <translation>Nicht versucht</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>Read speed over the device</source>
        <translation>Lesegeschwindigkeit über das Gerät</translation>
    </message>
</context>
<context>
    <name>zodizede::window::TForm1</name>
    <message>
        <source>&amp;Drive:</source>
        <translation>&amp;Laufwerk:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>The optical or removable drive to check</source>
        <translation>Das optische oder Wechsellaufwerk, das geprüft wird</translation>
    </message>
    <message>
        <source>Free software</source>
        <translation>Freie Software</translation>
    </message>
    <message>
        <source>Opens the manual; Return, Space or the menu key open the menu with About</source>
        <translation>Öffnet das Handbuch; Eingabe, Leertaste oder die Menütaste öffnen das Menü mit „Über“</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>The file and the drive being checked, what was read, and the errors</source>
        <translation>Die Datei und das Laufwerk, die geprüft werden, was gelesen wurde und die Fehler</translation>
    </message>
    <message>
        <source>File Progress:</source>
        <translation>Fortschritt der Datei:</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>Fortschritt der Datei</translation>
    </message>
    <message>
        <source>How much of the file being read is done</source>
        <translation>Wie viel der gerade gelesenen Datei fertig ist</translation>
    </message>
    <message>
        <source>Volume Progress:</source>
        <translation>Fortschritt des Datenträgers:</translation>
    </message>
    <message>
        <source>Volume progress</source>
        <translation>Fortschritt des Datenträgers</translation>
    </message>
    <message>
        <source>How much of the volume&apos;s used space has been read</source>
        <translation>Wie viel des belegten Platzes auf dem Datenträger gelesen ist</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Prüfen</translation>
    </message>
    <message>
        <source>Reads every file of the selected drive</source>
        <translation>Liest jede Datei des gewählten Laufwerks</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Ends the running check early</source>
        <translation>Beendet die laufende Prüfung vorzeitig</translation>
    </message>
    <message>
        <source>Status: what the check is doing</source>
        <translation>Status: was die Prüfung gerade tut</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Gelesen</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Zodizede %1</source>
        <translation>Zodizede %1</translation>
    </message>
    <message>
        <source>Checks CDs, DVDs, USB sticks and memory cards for readability: it reads every file of a volume to its end, counts the files, megabytes and failed reads, and lists the files that failed in %1. Nothing is written to the medium.</source>
        <translation>Prüft CDs, DVDs, USB-Sticks und Speicherkarten auf Lesbarkeit: Es liest jede Datei eines Datenträgers bis zum Ende, zählt die Dateien, Megabytes und fehlgeschlagenen Lesevorgänge und führt die Dateien, die nicht gelesen werden konnten, in %1 auf. Auf das Medium wird nichts geschrieben.</translation>
    </message>
    <message>
        <source>%1, %2 read, %3</source>
        <translation>%1, %2 gelesen, %3</translation>
    </message>
    <message>
        <source>History of this medium...</source>
        <translation>Verlauf dieses Mediums …</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <source>Nothing could open the manual %1. Open it with a web browser.</source>
        <translation>Nichts konnte das Handbuch %1 öffnen. Öffnen Sie es mit einem Webbrowser.</translation>
    </message>
    <message>
        <source>The manual is not installed. It would be at %1.</source>
        <translation>Das Handbuch ist nicht installiert. Es läge unter %1.</translation>
    </message>
    <message>
        <source>Manual: F1</source>
        <translation>Handbuch: F1</translation>
    </message>
    <message>
        <source>Nothing could open the log %1. Open it with a text editor.</source>
        <translation>Nichts konnte das Protokoll %1 öffnen. Öffnen Sie es mit einem Texteditor.</translation>
    </message>
    <message>
        <source>Save Report...</source>
        <translation>Bericht speichern …</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>Web page (*.html)</source>
        <translation>Webseite (*.html)</translation>
    </message>
    <message>
        <source>PREMIS events (*.xml)</source>
        <translation>PREMIS-Ereignisse (*.xml)</translation>
    </message>
    <message>
        <source>The report could not be saved as %1: %2</source>
        <translation>Der Bericht konnte nicht als %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Rescue Files...</source>
        <translation>Dateien retten …</translation>
    </message>
    <message>
        <source>Rescue Files Into</source>
        <translation>Dateien retten nach</translation>
    </message>
    <message>
        <source>All Media...</source>
        <translation>Alle Medien …</translation>
    </message>
    <message>
        <source>Surface Scan...</source>
        <translation>Oberflächenprüfung …</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Nothing could open the folder %1.</source>
        <translation>Nichts konnte den Ordner %1 öffnen.</translation>
    </message>
    <message>
        <source>Check Each Medium When Inserted</source>
        <translation>Jedes eingelegte Medium prüfen</translation>
    </message>
    <message>
        <source>Eject When Done</source>
        <translation>Danach auswerfen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 not ejected: %2</source>
        <translation>%1 nicht ausgeworfen: %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln media checked</source>
        <translation>
            <numerusform>%Ln Medium geprüft</numerusform>
            <numerusform>%Ln Medien geprüft</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln with problems</source>
        <translation>
            <numerusform>%Ln mit Problemen</numerusform>
            <numerusform>%Ln mit Problemen</numerusform>
        </translation>
    </message>
    <message>
        <source>Combine</source>
        <translation>Zusammenführen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
