<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
        <translation>Usage : zodizede-check [OPTION]... [CIBLE]
Lit chaque fichier d’un volume jusqu’au bout et signale les fichiers
illisibles. Rien n’est écrit sur le volume.

CIBLE est un point de montage, un répertoire ou le périphérique d’un lecteur
(/dev/sr0, sdb1) ; un lecteur est vérifié à son point de montage. Sans CIBLE,
le dernier lecteur optique ou amovible est vérifié, comme la fenêtre le choisit.

      --list        lister les lecteurs optiques et amovibles, un par ligne :
                    périphérique, type, étiquette, système de fichiers, point
                    de montage ou "no medium" / "not mounted", taille occupée
                    (séparés par des tabulations)
      --log=FICHIER écrire le journal de vérification dans FICHIER (par
                    défaut : ravide.log dans le répertoire courant)
      --no-log      n’écrire aucun journal
      --json        écrire un rapport JSON de la vérification sur la sortie
                    standard
  -q, --quiet       ni ligne de progression ni ligne de résumé
      --sysroot=RÉP lire /sys, /proc et /dev sous RÉP pour trouver les lecteurs
  -h, --help        afficher cette aide et quitter
  -V, --version     afficher la version et quitter

Pendant une vérification, la sortie d’erreur affiche une ligne de progression
si c’est un terminal. SIGINT (Ctrl+C) ou SIGTERM arrête la vérification après
le bloc en cours ; le journal se termine alors par
"Operation was not successfull.". Un second signal termine le programme
aussitôt, sans attendre la lecture en cours ; le journal garde alors les
lignes déjà écrites.

Code de sortie :
  0    le volume a été parcouru et chaque fichier lu
  1    le volume a été parcouru et des fichiers n’ont pas pu être lus
  2    la vérification a échoué : pas de support, non monté, un répertoire
       impossible à lister, ou une CIBLE inconnue
  64   mauvais usage
  130  arrêté par SIGINT ou SIGTERM
Un rapport --json qui ne peut pas être écrit donne aussi 2.
</translation>
    </message>
    <message>
        <source>%1: %2 (see '%1 --help')</source>
        <translation>%1 : %2 (voir « %1 --help »)</translation>
    </message>
    <message>
        <source>--log needs a file name</source>
        <translation>--log demande un nom de fichier</translation>
    </message>
    <message>
        <source>option '%1' needs an argument</source>
        <translation>l’option « %1 » demande un argument</translation>
    </message>
    <message>
        <source>option '%1' takes no argument</source>
        <translation>l’option « %1 » n’accepte pas d’argument</translation>
    </message>
    <message>
        <source>unknown option '%1'</source>
        <translation>option inconnue « %1 »</translation>
    </message>
    <message>
        <source>unexpected argument '%1'</source>
        <translation>argument inattendu « %1 »</translation>
    </message>
    <message>
        <source>--list takes no TARGET and no --json</source>
        <translation>--list n’accepte ni CIBLE ni --json</translation>
    </message>
    <message>
        <source>no optical or removable drive found; give a TARGET</source>
        <translation>aucun lecteur optique ou amovible trouvé ; indiquez une CIBLE</translation>
    </message>
    <message>
        <source>checking %1</source>
        <translation>vérification de %1</translation>
    </message>
    <message>
        <source>checking %1 at %2</source>
        <translation>vérification de %1 dans %2</translation>
    </message>
    <message>
        <source>%1, %2 read, %3, %4 s, %5 MB/s</source>
        <translation>%1, %2 lus, %3, %4 s, %5 Mo/s</translation>
    </message>
    <message>
        <source>cannot write the report: %1</source>
        <translation>impossible d’écrire le rapport : %1</translation>
    </message>
    <message>
        <source>has no medium</source>
        <translation>n’a pas de support</translation>
    </message>
    <message>
        <source>is not mounted</source>
        <translation>n’est pas monté</translation>
    </message>
    <message>
        <source>the TARGET is empty</source>
        <translation>la CIBLE est vide</translation>
    </message>
    <message>
        <source>%1: no such drive, mount point or directory (%2)</source>
        <translation>%1 : ni lecteur, ni point de montage, ni répertoire de ce nom (%2)</translation>
    </message>
    <message>
        <source>%1: not a drive that can be checked; give its mount point instead</source>
        <translation>%1 : pas un lecteur vérifiable ; indiquez plutôt son point de montage</translation>
    </message>
    <message>
        <source>%1: cannot resolve the directory's path (%2)</source>
        <translation>%1 : impossible de résoudre le chemin du répertoire (%2)</translation>
    </message>
    <message>
        <source>%1: not a drive, mount point or directory</source>
        <translation>%1 : ni un lecteur, ni un point de montage, ni un répertoire</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 Mo/s</translation>
    </message>
    <message>
        <source>file %1%  volume %2%  %3  %4  %5  %6  %7 left</source>
        <translation>fichier %1 %  volume %2 %  %3  %4  %5  %6  reste %7</translation>
    </message>
    <message numerus="yes">
        <source>%Ln errors</source>
        <translation>
            <numerusform>%Ln erreur</numerusform>
            <numerusform>%Ln erreurs</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zodizede::Texts</name>
    <message numerus="yes">
        <source>%Ln files</source>
        <translation>
            <numerusform>%Ln fichier</numerusform>
            <numerusform>%Ln fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln read errors</source>
        <translation>
            <numerusform>%Ln erreur de lecture</numerusform>
            <numerusform>%Ln erreurs de lecture</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>Operation was not successfull.</source>
        <translation>L’opération n’a pas réussi.</translation>
    </message>
    <message>
        <source>Disk checked.</source>
        <translation>Disque vérifié.</translation>
    </message>
    <message>
        <source>There were errors. See ravide.log for details.</source>
        <translation>Il y a eu des erreurs. Voir ravide.log pour les détails.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>PLEASE WAIT, terminating the scan</source>
        <translation>VEUILLEZ PATIENTER, arrêt de la vérification</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>There were errors. No log was written.</source>
        <translation>Il y a eu des erreurs. Aucun journal n’a été écrit.</translation>
    </message>
    <message>
        <source>There were errors. The log %s could not be written.</source>
        <translation>Il y a eu des erreurs. Le journal %s n’a pas pu être écrit.</translation>
    </message>
    <message>
        <source>There were errors. See %s for details.</source>
        <translation>Il y a eu des erreurs. Voir %s pour les détails.</translation>
    </message>
</context>
<context>
    <name>zodizede::desktop</name>
    <message>
        <source>Checking a volume for readability</source>
        <translation>Vérification de la lisibilité d’un volume</translation>
    </message>
</context>
<context>
    <name>zodizede::window::TForm1</name>
    <message>
        <source>&amp;Drive:</source>
        <translation>&amp;Lecteur :</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>The optical or removable drive to check</source>
        <translation>Le lecteur optique ou amovible à vérifier</translation>
    </message>
    <message>
        <source>Free software</source>
        <translation>Logiciel libre</translation>
    </message>
    <message>
        <source>Opens the manual; Return, Space or the menu key open the menu with About</source>
        <translation>Ouvre le manuel ; Entrée, Espace ou la touche Menu ouvrent le menu avec « À propos »</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Homepage: %1</source>
        <translation>Page d’accueil : %1</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>The file and the drive being checked, what was read, and the errors</source>
        <translation>Le fichier et le lecteur en cours de vérification, ce qui a été lu et les erreurs</translation>
    </message>
    <message>
        <source>File Progress:</source>
        <translation>Progression du fichier :</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>Progression du fichier</translation>
    </message>
    <message>
        <source>How much of the file being read is done</source>
        <translation>Quelle part du fichier en cours de lecture est faite</translation>
    </message>
    <message>
        <source>Volume Progress:</source>
        <translation>Progression du volume :</translation>
    </message>
    <message>
        <source>Volume progress</source>
        <translation>Progression du volume</translation>
    </message>
    <message>
        <source>How much of the volume's used space has been read</source>
        <translation>Quelle part de l’espace occupé du volume a été lue</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Vérifier</translation>
    </message>
    <message>
        <source>Reads every file of the selected drive</source>
        <translation>Lit chaque fichier du lecteur choisi</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Ends the running check early</source>
        <translation>Termine la vérification en cours avant la fin</translation>
    </message>
    <message>
        <source>Status: what the check is doing</source>
        <translation>État : ce que fait la vérification</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lu</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Erreurs</translation>
    </message>
    <message>
        <source>Zodizede %1</source>
        <translation>Zodizede %1</translation>
    </message>
    <message>
        <source>Checks CDs, DVDs, USB sticks and memory cards for readability: it reads every file of a volume to its end, counts the files, megabytes and failed reads, and lists the files that failed in %1. Nothing is written to the medium.</source>
        <translation>Vérifie la lisibilité des CD, DVD, clés USB et cartes mémoire : il lit chaque fichier d’un volume jusqu’au bout, compte les fichiers, les mégaoctets et les lectures échouées, et liste dans %1 les fichiers illisibles. Rien n’est écrit sur le support.</translation>
    </message>
    <message>
        <source>%1, %2 read, %3</source>
        <translation>%1, %2 lus, %3</translation>
    </message>
</context>
</TS>
