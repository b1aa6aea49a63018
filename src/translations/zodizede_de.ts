<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>zodizede-check</name>
    <message>
        <source>Usage: zodizede-check [OPTION]... [TARGET]
Read every file of a volume to its end and report the files that cannot be read.
Nothing is written to the volume.

TARGET is a mount point, a directory, or a drive's device (/dev/sr0, sdb1);
a drive is checked at its mount point. Without TARGET the last optical or
removable drive is checked, as the window selects it.

      --list        list the optical and removable drives, one a line:
                    device, kind, label, file system, mount point or
                    "no medium" / "not mounted", used size (tab-separated)
      --log=FILE    write the scan log to FILE (default: ravide.log in the
                    current directory)
      --no-log      write no scan log
      --json        print a JSON report of the check on standard output
  -q, --quiet       no progress line and no summary line
      --sysroot=DIR read /sys, /proc and /dev below DIR to find drives
  -h, --help        display this help and exit
  -V, --version     output version information and exit

While a check runs, standard error shows a progress line if it is a terminal.
SIGINT (Ctrl+C) or SIGTERM stops the check after the current block; the log
then ends with "Operation was not successfull.". A second one ends the
program at once, without waiting for the read in progress; the log then
keeps the lines written so far.

Exit status:
  0    the volume was walked and every file read
  1    the volume was walked and some files failed to read
  2    the check failed: no medium, not mounted, a directory that could not
       be listed, or an unknown TARGET
  64   bad usage
  130  stopped by SIGINT or SIGTERM
A --json report that cannot be written also gives 2.
</source>
        <translation>Aufruf: zodizede-check [OPTION]... [ZIEL]
Liest jede Datei eines Datenträgers bis zum Ende und meldet die Dateien, die
sich nicht lesen lassen. Auf den Datenträger wird nichts geschrieben.

ZIEL ist ein Einhängepunkt, ein Verzeichnis oder das Gerät eines Laufwerks
(/dev/sr0, sdb1); ein Laufwerk wird an seinem Einhängepunkt geprüft. Ohne ZIEL
wird das letzte optische oder Wechsellaufwerk geprüft, wie das Fenster es wählt.

      --list        die optischen und Wechsellaufwerke auflisten, eines je
                    Zeile: Gerät, Art, Bezeichnung, Dateisystem, Einhängepunkt
                    oder "no medium" / "not mounted", belegte Größe (durch
                    Tabulatoren getrennt)
      --log=DATEI   das Prüfprotokoll in DATEI schreiben (Vorgabe: ravide.log
                    im aktuellen Verzeichnis)
      --no-log      kein Prüfprotokoll schreiben
      --json        einen JSON-Bericht der Prüfung auf die Standardausgabe
  -q, --quiet       keine Fortschrittszeile und keine Zusammenfassung
      --sysroot=VERZ /sys, /proc und /dev unter VERZ lesen, um Laufwerke zu
                    finden
  -h, --help        diese Hilfe anzeigen und beenden
  -V, --version     Versionsinformation ausgeben und beenden

Während eine Prüfung läuft, zeigt die Standardfehlerausgabe eine
Fortschrittszeile, wenn sie ein Terminal ist. SIGINT (Strg+C) oder SIGTERM
hält die Prüfung nach dem laufenden Block an; das Protokoll endet dann mit
"Operation was not successfull.". Ein zweites beendet das Programm sofort, ohne
auf den laufenden Lesevorgang zu warten; das Protokoll behält dann die bis
dahin geschriebenen Zeilen.

Rückgabewert:
  0    der Datenträger wurde durchlaufen und jede Datei gelesen
  1    der Datenträger wurde durchlaufen, einige Dateien ließen sich nicht lesen
  2    die Prüfung schlug fehl: kein Medium, nicht eingehängt, ein Verzeichnis,
       das sich nicht auflisten ließ, oder ein unbekanntes ZIEL
  64   falscher Aufruf
  130  durch SIGINT oder SIGTERM angehalten
Ein JSON-Bericht, der sich nicht schreiben lässt, ergibt ebenfalls 2.
</translation>
    </message>
    <message>
        <source>%1: %2 (see '%1 --help')</source>
        <translation>%1: %2 (siehe „%1 --help“)</translation>
    </message>
    <message>
        <source>--log needs a file name</source>
        <translation>--log braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>option '%1' needs an argument</source>
        <translation>Die Option „%1“ braucht ein Argument</translation>
    </message>
    <message>
        <source>option '%1' takes no argument</source>
        <translation>Die Option „%1“ nimmt kein Argument</translation>
    </message>
    <message>
        <source>unknown option '%1'</source>
        <translation>Unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>unexpected argument '%1'</source>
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
        <source>%1: cannot resolve the directory's path (%2)</source>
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
</context>
<context>
    <name>zodizede::Texts</name>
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
        <source>There were errors. No log was written.</source>
        <translation>Es gab Fehler. Es wurde kein Protokoll geschrieben.</translation>
    </message>
    <message>
        <source>There were errors. The log %s could not be written.</source>
        <translation>Es gab Fehler. Das Protokoll %s konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>There were errors. See %s for details.</source>
        <translation>Es gab Fehler. Einzelheiten stehen in %s.</translation>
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
        <source>Homepage: %1</source>
        <translation>Homepage: %1</translation>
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
        <source>How much of the volume's used space has been read</source>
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
</context>
</TS>
