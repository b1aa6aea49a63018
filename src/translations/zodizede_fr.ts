<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>zodizede-check</name>
    <message>
        <source>%1: %2 (see &apos;%1 --help&apos;)</source>
        <translation>%1 : %2 (voir « %1 --help »)</translation>
    </message>
    <message>
        <source>--log needs a file name</source>
        <translation>--log demande un nom de fichier</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs an argument</source>
        <translation>l’option « %1 » demande un argument</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no argument</source>
        <translation>l’option « %1 » n’accepte pas d’argument</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>option inconnue « %1 »</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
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
        <source>%1: cannot resolve the directory&apos;s path (%2)</source>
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
        <translation>Usage : zodizede-check [OPTION]... [CIBLE]
Lit chaque fichier d’un volume jusqu’au bout et signale les fichiers
illisibles. Rien n’est écrit sur le volume. Les fichiers nommés par les listes
de sommes de contrôle que porte le volume (md5sum.txt, SHA256SUMS, *.sha256,
*.sfv et autres) sont comparés avec elles à partir des mêmes lectures.

CIBLE est un point de montage, un répertoire ou le périphérique d’un lecteur
(/dev/sr0, sdb1) ; un lecteur est vérifié à son point de montage. Sans CIBLE,
le dernier lecteur optique ou amovible dont le support est monté (sinon le
dernier) est vérifié, comme la fenêtre le choisit.

      --list        lister les lecteurs optiques et amovibles, un par ligne :
                    périphérique, type, étiquette, système de fichiers, point
                    de montage ou &quot;no medium&quot; / &quot;not mounted&quot;, taille occupée
                    (séparés par des tabulations)
      --log=FICHIER écrire le journal de vérification dans FICHIER (par
                    défaut : ravide.log dans le répertoire courant)
      --no-log      n’écrire aucun journal
      --json        écrire un rapport JSON de la vérification sur la sortie
                    standard
      --map         lire chaque fichier endommagé au-delà de ses erreurs
                    jusqu’au bout et signaler ses plages d’octets illisibles et
                    non tentées (avec --json) ; lent sur un support très abîmé
      --no-verify   ne pas comparer les fichiers avec les listes de sommes de
                    contrôle du volume
  -q, --quiet       ni ligne de progression ni ligne de résumé
      --mount       un lecteur dont le support n’est pas monté est monté en
                    lecture seule par UDisks2 (comme le fait un gestionnaire de
                    fichiers ; polkit peut demander un mot de passe), vérifié,
                    puis démonté
      --sysroot=RÉP lire /sys, /proc et /dev sous RÉP pour trouver les lecteurs
  -h, --help        afficher cette aide et quitter
  -V, --version     afficher la version et quitter

Sans --json, la sortie standard donne le chemin complet de chaque fichier en
échec, un par ligne, dès qu’il est trouvé (caractères de contrôle échappés
comme dans le journal).
Pendant une vérification, la sortie d’erreur affiche une ligne de progression
si c’est un terminal. SIGINT (Ctrl+C) ou SIGTERM arrête la vérification après
le bloc en cours ; le journal se termine alors par
&quot;Operation was not successfull.&quot;. Un second signal termine le programme
aussitôt, sans attendre la lecture en cours ; le journal garde alors les
lignes déjà écrites.

Code de sortie :
  0    le volume a été parcouru et chaque fichier lu
  1    le volume a été parcouru et des fichiers n’ont pas pu être lus,
       diffèrent d’une liste de sommes de contrôle du volume, ou y sont
       nommés et manquent
  2    la vérification a échoué : pas de support, non monté, un répertoire
       impossible à lister, ou une CIBLE inconnue
  64   mauvais usage
  130  arrêté par SIGINT ou SIGTERM
Un rapport --json ou une liste de fichiers qui ne peut pas être écrit donne
aussi 2.
</translation>
    </message>
    <message>
        <source>--list takes no --map</source>
        <translation>--list ne prend pas --map</translation>
    </message>
    <message>
        <source>mounted %1 at %2</source>
        <translation>%1 monté sur %2</translation>
    </message>
    <message>
        <source>could not unmount %1: %2</source>
        <translation>impossible de démonter %1 : %2</translation>
    </message>
    <message>
        <source>checksum lists: %1, files verified: %2, differ: %3</source>
        <translation>listes de sommes de contrôle : %1, fichiers vérifiés : %2, différents : %3</translation>
    </message>
    <message>
        <source>, missing: %1</source>
        <translation>, manquants : %1</translation>
    </message>
    <message>
        <source>cannot write the list of damaged files: %1</source>
        <translation>impossible d’écrire la liste des fichiers endommagés : %1</translation>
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
Historique des vérifications :
      --history=FICHIER conserver l’historique des vérifications dans
                    FICHIER (par défaut :
                    $XDG_DATA_HOME/zodizede/history.sqlite)
      --no-history  ne rien enregistrer et ne rien comparer
      --history     sans =FICHIER : ne rien vérifier, lister les
                    vérifications enregistrées du volume de CIBLE (de tous
                    les volumes sans CIBLE) ; avec --json en JSON
Chaque vérification est enregistrée dans l’historique avec la taille, la date
et une empreinte du contenu de chaque fichier, puis comparée avec la
vérification précédente du même volume. Un historique qui ne peut pas être
écrit donne un seul avertissement ; la vérification et son code de sortie
restent tels quels.
</translation>
    </message>
    <message>
        <source>--history needs a file name</source>
        <translation>--history demande un nom de fichier</translation>
    </message>
    <message>
        <source>--history lists the record; it goes with neither --list nor --no-history</source>
        <translation>--history liste l’historique ; il ne va ni avec --list ni avec --no-history</translation>
    </message>
    <message>
        <source>history %1: %2</source>
        <translation>historique %1 : %2</translation>
    </message>
    <message>
        <source>date</source>
        <translation>date</translation>
    </message>
    <message>
        <source>volume</source>
        <translation>volume</translation>
    </message>
    <message>
        <source>type</source>
        <translation>système de fichiers</translation>
    </message>
    <message>
        <source>outcome</source>
        <translation>résultat</translation>
    </message>
    <message>
        <source>files</source>
        <translation>fichiers</translation>
    </message>
    <message>
        <source>errors</source>
        <translation>erreurs</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>Mo/s</translation>
    </message>
    <message>
        <source>changes</source>
        <translation>changements</translation>
    </message>
    <message>
        <source>no checksum lists on the medium</source>
        <translation>aucune liste de sommes de contrôle sur le support</translation>
    </message>
    <message>
        <source>--history FILE is --history=FILE when FILE is a file or its name ends in
.sqlite; a directory or a drive after --history is the TARGET.
</source>
        <translation>--history FICHIER équivaut à --history=FICHIER quand FICHIER est un fichier ou
que son nom finit par .sqlite ; un répertoire ou un lecteur après --history
est la CIBLE.
</translation>
    </message>
    <message>
        <source>%1 needs a file name</source>
        <translation>%1 demande un nom de fichier</translation>
    </message>
    <message>
        <source>--report and --premis go with a check</source>
        <translation>--report et --premis vont avec une vérification</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossible d’écrire %1 : %2</translation>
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
L’historique sur un serveur PostgreSQL, partagé par plusieurs postes :
      --history=postgresql://[UTILISATEUR@]HÔTE[:PORT]/BASE  (ou postgres://,
                    ou une chaîne de connexion clé=valeur de libpq) tenir
                    l’historique là ; mots de passe et TLS aux endroits
                    habituels de libpq (~/.pgpass, PGSSLMODE, fichiers de service)
Sans --history, $ZODIZEDE_HISTORY, sinon history= dans
$XDG_CONFIG_HOME/zodizede/zodizede.conf, désigne l’historique (un fichier ou
un serveur) ; la fenêtre lit la même chose.
      --history-import=FICHIER  ne rien vérifier, copier l’historique de
                    FICHIER (un fichier SQLite) dans l’historique utilisé ;
                    importer deux fois n’ajoute rien
      --media       ne rien vérifier, lister chaque support que l’historique
                    connaît : nom, type, taille, identité, sa dernière
                    vérification (date, poste, résultat), son état (good,
                    weak, damaged, changed, unchecked) et son nombre de
                    vérifications ; avec --json en JSON
      --due=JOURS   avec --media : seulement ceux non vérifiés depuis JOURS
                    jours, ou trouvés pires par leur dernière vérification
                    que par la précédente
</translation>
    </message>
    <message>
        <source>--history-import needs a file name</source>
        <translation>--history-import demande un nom de fichier</translation>
    </message>
    <message>
        <source>--due needs a number of days</source>
        <translation>--due demande un nombre de jours</translation>
    </message>
    <message>
        <source>--media and --history-import read the history; they go with no TARGET, --list, --history, --map or --no-history</source>
        <translation>--media et --history-import lisent l’historique ; ils ne vont avec aucune CIBLE, ni --list, --history, --map ou --no-history</translation>
    </message>
    <message>
        <source>--media goes without --history-import</source>
        <translation>--media va sans --history-import</translation>
    </message>
    <message>
        <source>--due goes with --media</source>
        <translation>--due va avec --media</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>checks imported into %1: %2</source>
        <translation>vérifications importées dans %1 : %2</translation>
    </message>
    <message>
        <source>label</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>size</source>
        <translation>taille</translation>
    </message>
    <message>
        <source>identity</source>
        <translation>identité</translation>
    </message>
    <message>
        <source>last check</source>
        <translation>dernière vérification</translation>
    </message>
    <message>
        <source>station</source>
        <translation>poste</translation>
    </message>
    <message>
        <source>condition</source>
        <translation>état</translation>
    </message>
    <message>
        <source>checks</source>
        <translation>vérifications</translation>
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
Sauvetage :
      --rescue=DIR  écrire chaque fichier lu par la vérification sous DIR, à son
                    chemin depuis la racine du volume, à partir des mêmes
                    lectures ; les fichiers endommagés sont lus au-delà de leurs
                    échecs et contiennent des zéros là où rien ne se lit, avec
                    un fichier de carte ddrescue pour chacun dans
                    DIR/.zodizede-rescue/maps. DIR doit se trouver sur un autre
                    lecteur
      --retries=N   avec --rescue : réessayer N fois de plus chaque page en échec
                    (par défaut 2)
</translation>
    </message>
    <message>
        <source>--rescue needs a folder</source>
        <translation>--rescue a besoin d’un dossier</translation>
    </message>
    <message>
        <source>--retries needs a number from 0 to 1000</source>
        <translation>--retries a besoin d’un nombre de 0 à 1000</translation>
    </message>
    <message>
        <source>--rescue goes with a check, not with --list or --history</source>
        <translation>--rescue va avec une vérification, pas avec --list ni --history</translation>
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
Analyse de surface :
      --surface CIBLE  ne vérifier aucun fichier : lire tout le périphérique
                    de CIBLE (le périphérique d&apos;un lecteur, ou un point de
                    montage dont le périphérique est pris) du premier au
                    dernier secteur, par grandes lectures directes, et
                    cartographier ses plages bonnes, lentes, illisibles et
                    non essayées ; la sortie d&apos;erreur liste les lentes et les
                    illisibles en octets et en secteurs. Demande l&apos;accès en
                    lecture au périphérique (root, ou son groupe). Le code de
                    sortie est 0 si chaque secteur a été lu, 1 si certains
                    ne l&apos;ont pas été, 2 si l&apos;analyse a échoué et 130 si elle
                    a été arrêtée
      --mapfile=FICHIER  avec --surface : écrire la carte comme mapfile de
                    GNU ddrescue dans FICHIER (sur un autre lecteur), même
                    après un arrêt
      --json        avec --surface : la carte comme objet JSON
</translation>
    </message>
    <message>
        <source>--mapfile needs a file name</source>
        <translation>--mapfile demande un nom de fichier</translation>
    </message>
    <message>
        <source>--mapfile goes with --surface</source>
        <translation>--mapfile va avec --surface</translation>
    </message>
    <message>
        <source>--surface goes with --json, --mapfile and --quiet only</source>
        <translation>--surface ne va qu&apos;avec --json, --mapfile et --quiet</translation>
    </message>
    <message>
        <source>--surface needs a TARGET: a drive&apos;s device or a mount point</source>
        <translation>--surface demande une CIBLE : le périphérique d&apos;un lecteur ou un point de montage</translation>
    </message>
    <message>
        <source>unreadable: %1</source>
        <translation>illisible : %1</translation>
    </message>
    <message>
        <source>slow: %1</source>
        <translation>lent : %1</translation>
    </message>
    <message>
        <source>untried: %1</source>
        <translation>non essayé : %1</translation>
    </message>
    <message>
        <source>%1: no such device or mount point (%2)</source>
        <translation>%1 : aucun périphérique ni point de montage de ce nom (%2)</translation>
    </message>
    <message>
        <source>%1: not a mount point; give the drive&apos;s device</source>
        <translation>%1 : pas un point de montage ; donnez le périphérique du lecteur</translation>
    </message>
    <message>
        <source>%1: mounted from %2, which is no block device</source>
        <translation>%1 : monté depuis %2, qui n&apos;est pas un périphérique bloc</translation>
    </message>
    <message>
        <source>%1: not a block device or mount point</source>
        <translation>%1 : ni périphérique bloc ni point de montage</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>impossible d&apos;ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>%1 lies on the device being scanned; give a place on another drive</source>
        <translation>%1 se trouve sur le périphérique analysé ; donnez un emplacement sur un autre lecteur</translation>
    </message>
    <message>
        <source>the device went away: %1</source>
        <translation>le périphérique a disparu : %1</translation>
    </message>
    <message>
        <source>surface %1%  %2 of %3  %4  %5  %6 left</source>
        <translation>surface %1 %  %2 sur %3  %4  %5  reste %6</translation>
    </message>
    <message numerus="yes">
        <source>%Ln unreadable ranges</source>
        <translation>
            <numerusform>%Ln plage illisible</numerusform>
            <numerusform>%Ln plages illisibles</numerusform>
        </translation>
    </message>
    <message>
        <source>what the ranges hold is not known: %1</source>
        <translation>le contenu des plages est inconnu : %1</translation>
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
Rapports :
      --report=FICHIER  écrire la vérification en une page HTML dans FICHIER :
                    le support, le résultat et ses nombres, les avis et leurs
                    détails, la vitesse de lecture au fil de la vérification ;
                    elle s’ouvre sans rien d’autre et s’imprime sur A4
      --premis=FICHIER  écrire la vérification en événements PREMIS 3 dans
                    FICHIER (XML)
      --id=TEXTE    le numéro sous lequel le catalogue de la collection connaît
                    le support (un code-barres, une cote) : gardé avec la
                    vérification dans l’historique et montré dans les
                    rapports, --history et --media ; 256 octets au plus, sans
                    caractères de contrôle
Un rapport qui ne peut pas être écrit est signalé et donne le code de sortie 2 ;
le résultat de la vérification reste le même.
</translation>
    </message>
    <message>
        <source>the catalogue id is empty</source>
        <translation>le numéro de catalogue est vide</translation>
    </message>
    <message>
        <source>the catalogue id is longer than %1 bytes</source>
        <translation>le numéro de catalogue dépasse %1 octets</translation>
    </message>
    <message>
        <source>the catalogue id holds a control character (a line end, a tab...)</source>
        <translation>le numéro de catalogue contient un caractère de contrôle (une fin de ligne, une tabulation...)</translation>
    </message>
    <message>
        <source>--id goes with a check</source>
        <translation>--id va avec une vérification</translation>
    </message>
    <message>
        <source>catalogue id</source>
        <translation>numéro de catalogue</translation>
    </message>
    <message>
        <source>--ids and --ask-id go without each other</source>
        <translation>--ids et --ask-id s’excluent</translation>
    </message>
    <message>
        <source>--watch takes no TARGET, --list, --history, --media, --surface, --rescue or --id</source>
        <translation>--watch ne prend ni CIBLE, ni --list, --history, --media, --surface, --rescue ou --id</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>impossible de lire %1</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1, ligne %2 : %3</translation>
    </message>
    <message>
        <source>waiting for media; Ctrl+C ends the batch</source>
        <translation>en attente de supports ; Ctrl+C termine la pile</translation>
    </message>
    <message>
        <source>catalogue id of %1 in %2: </source>
        <translation>numéro de catalogue de %1 dans %2 : </translation>
    </message>
    <message>
        <source>not a catalogue id; again: </source>
        <translation>pas un numéro de catalogue ; à nouveau : </translation>
    </message>
    <message>
        <source>not ejected: %1</source>
        <translation>non éjecté : %1</translation>
    </message>
    <message>
        <source>batch: %1 media, %2 good, %3 damaged, %4 not checked</source>
        <translation>pile : %1 supports, %2 bons, %3 endommagés, %4 non vérifiés</translation>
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
Une pile de supports, l’un après l’autre :
      --watch       vérifier chaque support qui entre dans un lecteur optique
                    ou amovible (monté par UDisks2 là où personne ne l’a fait,
                    puis démonté), puis attendre le suivant ; une ligne par
                    support sur la sortie standard : numéro de catalogue,
                    étiquette, résultat, erreurs de lecture, changements, et
                    pourquoi il n’a pas été vérifié ou éjecté (lignes JSON
                    avec --json). Ctrl+C termine la pile après le support en
                    cours, avec son résumé
      --eject       avec --watch : éjecter chaque support une fois vérifié
      --ids=FICHIER avec --watch : les numéros de catalogue des supports, un
                    par ligne, dans l’ordre où ils entrent ; une ligne vide est
                    un support sans numéro ; les supports au-delà de la
                    dernière ligne sont « unassigned »
      --ask-id      avec --watch : demander le numéro de catalogue de chaque
                    support sur l’entrée standard (un lecteur de codes-barres
                    le tape) ; la fin de l’entrée termine la pile
      --manifest=FICHIER  avec --watch : ajouter à FICHIER une ligne CSV par
                    support quand il se termine : id, label, type, size,
                    identity, date, outcome, files, errors, weak, mismatched,
                    changes, log, report, reason
Avec --watch, les noms de --log, --report et --premis peuvent contenir {n} (le
numéro du support dans la pile) et {id} (son numéro de catalogue) ; un nom
sans l’un ni l’autre reçoit -{n} avant son extension (ravide-1.log,
ravide-2.log...). Le code de sortie est 0 quand chaque support a été lu en
entier, 1 quand certains ne l’ont pas été, 2 quand certains n’ont pas pu être
vérifiés.
</translation>
    </message>
    <message>
        <source>--eject, --ids, --ask-id and --manifest go with --watch</source>
        <translation>--eject, --ids, --ask-id et --manifest vont avec --watch</translation>
    </message>
    <message>
        <source>                    A DIR that holds a rescue of the same medium is continued:
                    files it holds whole are not read again, damaged ones
                    only where their mapfile lacks bytes
      --combine     with --rescue: DIR holds the rescue of another copy of
                    this medium; fill its holes from this one, file by file,
                    where size, date and every byte both read agree
</source>
        <translation>                    Un DIR qui contient un sauvetage du même support est
                    poursuivi : les fichiers qu’il contient en entier ne sont
                    pas relus, les fichiers endommagés seulement là où il
                    manque des octets à leur mapfile
      --combine     avec --rescue : DIR contient le sauvetage d’une autre copie
                    de ce support ; combler ses trous à partir de celui-ci,
                    fichier par fichier, là où la taille, la date et chaque
                    octet lu des deux côtés concordent
</translation>
    </message>
    <message>
        <source>--combine goes with --rescue</source>
        <translation>--combine va avec --rescue</translation>
    </message>
    <message>
        <source>newly unreadable: %1</source>
        <translation>nouvellement illisible : %1</translation>
    </message>
    <message>
        <source>newly slow: %1</source>
        <translation>nouvellement lent : %1</translation>
    </message>
    <message>
        <source>readable again: %1</source>
        <translation>de nouveau lisible : %1</translation>
    </message>
    <message>
        <source>A scan that ends or is stopped is recorded in the history of checks
(--history=FILE, --no-history) with the medium&apos;s checks, and the next
scan of the medium says which ranges are newly unreadable or slow.
</source>
        <translation>Une analyse terminée ou arrêtée est enregistrée dans l’historique des
vérifications (--history=FICHIER, --no-history) avec les vérifications du
support, et la suivante indique les plages nouvellement illisibles ou lentes.
</translation>
    </message>
</context>
<context>
    <name>zodizede::Texts</name>
    <message>
        <source>file %1, its bytes %2 to %3</source>
        <translation>fichier %1, ses octets %2 à %3</translation>
    </message>
    <message>
        <source>directory %1, which lists: %2</source>
        <translation>dossier %1, qui contient : %2</translation>
    </message>
    <message>
        <source>the %1 file system&apos;s %2</source>
        <translation>%2 du système de fichiers %1</translation>
    </message>
    <message>
        <source>space the file system does not use</source>
        <translation>espace que le système de fichiers n’utilise pas</translation>
    </message>
    <message>
        <source>not known what it holds</source>
        <translation>contenu inconnu</translation>
    </message>
    <message>
        <source>a surface scan reads the device itself: run it as root (sudo zodizede-check ...)</source>
        <translation>une analyse de surface lit le périphérique lui-même : lancez-la en root (sudo zodizede-check ...)</translation>
    </message>
    <message>
        <source>a surface scan reads the device itself: run it as root (sudo zodizede-check ...), or as a member of the group %s</source>
        <translation>une analyse de surface lit le périphérique lui-même : lancez-la en root (sudo zodizede-check ...), ou en tant que membre du groupe %s</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more</source>
        <translation>
            <numerusform>… et %Ln autre</numerusform>
            <numerusform>… et %Ln autres</numerusform>
        </translation>
    </message>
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
        <source>There were errors. See %s for details.</source>
        <translation>Il y a eu des erreurs. Voir %s pour les détails.</translation>
    </message>
    <message numerus="yes">
        <source>%n files were slow to read. The medium may be wearing out: copy your files from it soon.</source>
        <translation>
            <numerusform>%n fichier a été lent à lire. Le support s’use peut-être : copiez-en vos fichiers bientôt.</numerusform>
            <numerusform>%n fichiers ont été lents à lire. Le support s’use peut-être : copiez-en vos fichiers bientôt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Damaged files:</source>
        <translation>Fichiers endommagés :</translation>
    </message>
    <message>
        <source>%s: reads to byte %s of %s (%s%)</source>
        <translation>%s : lisible jusqu’à l’octet %s sur %s (%s %)</translation>
    </message>
    <message>
        <source>%s: reads to about byte %s of %s (%s%); the file system tells no finer</source>
        <translation>%s : lisible jusqu’à environ l’octet %s sur %s (%s %) ; le système de fichiers n’en dit pas plus</translation>
    </message>
    <message>
        <source>%s: %s of %s bytes still read (%s%), unreadable from byte %s</source>
        <translation>%s : %s sur %s octets encore lisibles (%s %), illisible à partir de l’octet %s</translation>
    </message>
    <message>
        <source>%s: could not be opened</source>
        <translation>%s : n’a pas pu être ouvert</translation>
    </message>
    <message numerus="yes">
        <source>%s: slowest block %s s at byte %s, %n slow blocks</source>
        <translation>
            <numerusform>%s : bloc le plus lent %s s à l’octet %s, %n bloc lent</numerusform>
            <numerusform>%s : bloc le plus lent %s s à l’octet %s, %n blocs lents</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files differ from the checksum lists on the medium.</source>
        <translation>
            <numerusform>%n fichier diffère des listes de sommes de contrôle du support.</numerusform>
            <numerusform>%n fichiers diffèrent des listes de sommes de contrôle du support.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files named by the checksum lists on the medium are missing.</source>
        <translation>
            <numerusform>%n fichier nommé par les listes de sommes de contrôle du support manque.</numerusform>
            <numerusform>%n fichiers nommés par les listes de sommes de contrôle du support manquent.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files named by them are missing.</source>
        <translation>
            <numerusform>%n fichier qu’elles nomment manque.</numerusform>
            <numerusform>%n fichiers qu’elles nomment manquent.</numerusform>
        </translation>
    </message>
    <message>
        <source>Differ:</source>
        <translation>Différents :</translation>
    </message>
    <message>
        <source>Missing:</source>
        <translation>Manquants :</translation>
    </message>
    <message>
        <source>There were errors. %s</source>
        <translation>Il y a eu des erreurs. %s</translation>
    </message>
    <message>
        <source>No log was written.</source>
        <translation>Aucun journal n’a été écrit.</translation>
    </message>
    <message>
        <source>The log %s could not be written.</source>
        <translation>Le journal %s n’a pas pu être écrit.</translation>
    </message>
    <message>
        <source>The log %s is in use by another check; this check wrote none.</source>
        <translation>Le journal %s est utilisé par une autre vérification ; celle-ci n’en a écrit aucun.</translation>
    </message>
    <message>
        <source>Log: %s</source>
        <translation>Journal : %s</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Ouvrir le journal</translation>
    </message>
    <message>
        <source>No CD, DVD, USB or card drive found</source>
        <translation>Aucun lecteur CD, DVD, USB ou de cartes trouvé</translation>
    </message>
    <message>
        <source>There is no CD, DVD, USB or card drive to check. Insert a disc, or plug in a USB stick or a card reader, and choose it in the Drive list.</source>
        <translation>Il n’y a aucun lecteur CD, DVD, USB ou de cartes à vérifier. Insérez un disque, ou branchez une clé USB ou un lecteur de cartes, et choisissez-le dans la liste « Lecteur ».</translation>
    </message>
    <message>
        <source>There is no medium in %s.</source>
        <translation>Il n’y a pas de support dans %s.</translation>
    </message>
    <message>
        <source>The medium in %s is not mounted, and there is no UDisks2 service to mount it. Mount it with the file manager, or as root: mount -o ro %s /mnt, then check it again.</source>
        <translation>Le support dans %s n’est pas monté, et aucun service UDisks2 n’est là pour le monter. Montez-le avec le gestionnaire de fichiers, ou en root : mount -o ro %s /mnt, puis vérifiez-le de nouveau.</translation>
    </message>
    <message>
        <source>The medium in %s is not mounted and could not be mounted: %s</source>
        <translation>Le support dans %s n’est pas monté et n’a pas pu être monté : %s</translation>
    </message>
    <message>
        <source>UDisks2 does not know the device</source>
        <translation>UDisks2 ne connaît pas le périphérique</translation>
    </message>
    <message>
        <source>UDisks2 is gone</source>
        <translation>UDisks2 n’est plus là</translation>
    </message>
    <message numerus="yes">
        <source>%n files can no longer be read</source>
        <translation>
            <numerusform>%n fichier ne peut plus être lu</numerusform>
            <numerusform>%n fichiers ne peuvent plus être lus</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files can be read again</source>
        <translation>
            <numerusform>%n fichier peut de nouveau être lu</numerusform>
            <numerusform>%n fichiers peuvent de nouveau être lus</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files became weak (hard to read)</source>
        <translation>
            <numerusform>%n fichier est devenu fragile (difficile à lire)</numerusform>
            <numerusform>%n fichiers sont devenus fragiles (difficiles à lire)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files changed although their size and date did not</source>
        <translation>
            <numerusform>%n fichier a changé alors que sa taille et sa date sont restées les mêmes</numerusform>
            <numerusform>%n fichiers ont changé alors que leur taille et leur date sont restées les mêmes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files modified</source>
        <translation>
            <numerusform>%n fichier modifié</numerusform>
            <numerusform>%n fichiers modifiés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files missing</source>
        <translation>
            <numerusform>%n fichier manquant</numerusform>
            <numerusform>%n fichiers manquants</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files added</source>
        <translation>
            <numerusform>%n fichier ajouté</numerusform>
            <numerusform>%n fichiers ajoutés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files no longer match the checksum lists</source>
        <translation>
            <numerusform>%n fichier ne correspond plus aux listes de sommes de contrôle</numerusform>
            <numerusform>%n fichiers ne correspondent plus aux listes de sommes de contrôle</numerusform>
        </translation>
    </message>
    <message>
        <source>Since the check of %s: %s</source>
        <translation>Depuis la vérification du %s : %s</translation>
    </message>
    <message>
        <source>The history of checks: %s</source>
        <translation>L’historique des vérifications : %s</translation>
    </message>
    <message>
        <source>Can no longer be read:</source>
        <translation>Ne peuvent plus être lus :</translation>
    </message>
    <message>
        <source>Can be read again:</source>
        <translation>Peuvent de nouveau être lus :</translation>
    </message>
    <message>
        <source>Became weak (hard to read):</source>
        <translation>Devenus fragiles (difficiles à lire) :</translation>
    </message>
    <message>
        <source>Changed although size and date did not:</source>
        <translation>Changés alors que taille et date sont restées les mêmes :</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Modifiés :</translation>
    </message>
    <message>
        <source>Added:</source>
        <translation>Ajoutés :</translation>
    </message>
    <message>
        <source>No longer match the checksum lists:</source>
        <translation>Ne correspondent plus aux listes de sommes de contrôle :</translation>
    </message>
    <message>
        <source>checked</source>
        <translation>vérifié</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>arrêté</translation>
    </message>
    <message>
        <source>first check</source>
        <translation>première vérification</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>this check is not recorded: %s</source>
        <translation>cette vérification n’est pas enregistrée : %s</translation>
    </message>
    <message>
        <source>the volume could not be told apart from others; this check is not recorded</source>
        <translation>le volume n’a pas pu être distingué des autres ; cette vérification n’est pas enregistrée</translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read</source>
        <translation>
            <numerusform>%n fichier n’a pas pu être lu</numerusform>
            <numerusform>%n fichiers n’ont pas pu être lus</numerusform>
        </translation>
    </message>
    <message>
        <source>Slow to read:</source>
        <translation>Lents à lire :</translation>
    </message>
    <message>
        <source>read errors</source>
        <translation>erreurs de lecture</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échoué</translation>
    </message>
    <message>
        <source>Check of %s</source>
        <translation>Vérification de %s</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identité</translation>
    </message>
    <message>
        <source>Catalogue number</source>
        <translation>Numéro de catalogue</translation>
    </message>
    <message>
        <source>Drive or folder</source>
        <translation>Lecteur ou dossier</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Poste</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Files read</source>
        <translation>Fichiers lus</translation>
    </message>
    <message>
        <source>Bytes read</source>
        <translation>Octets lus</translation>
    </message>
    <message>
        <source>Read errors</source>
        <translation>Erreurs de lecture</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>%s s</source>
        <translation>%s s</translation>
    </message>
    <message>
        <source>%s MB/s</source>
        <translation>%s Mo/s</translation>
    </message>
    <message>
        <source>Record of checks</source>
        <translation>Historique des vérifications</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Constats</translation>
    </message>
    <message>
        <source>Read speed over the check</source>
        <translation>Vitesse de lecture au fil de la vérification</translation>
    </message>
    <message>
        <source>MB/s (up to %s) over the megabytes read (%s in all)</source>
        <translation>Mo/s (jusqu’à %s) selon les mégaoctets lus (%s en tout)</translation>
    </message>
    <message>
        <source>Nothing was read.</source>
        <translation>Rien n’a été lu.</translation>
    </message>
    <message>
        <source>The rescue folder %s lies on the medium being checked: choose a folder on another drive.</source>
        <translation>Le dossier de sauvetage %s se trouve sur le support vérifié : choisissez un dossier sur un autre lecteur.</translation>
    </message>
    <message>
        <source>The rescue folder %s cannot be written: %s</source>
        <translation>Impossible d’écrire dans le dossier de sauvetage %s : %s</translation>
    </message>
    <message numerus="yes">
        <source>%n files saved whole</source>
        <translation>
            <numerusform>%n fichier sauvé en entier</numerusform>
            <numerusform>%n fichiers sauvés en entier</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files saved in part</source>
        <translation>
            <numerusform>%n fichier sauvé en partie</numerusform>
            <numerusform>%n fichiers sauvés en partie</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files not saved</source>
        <translation>
            <numerusform>%n fichier non sauvé</numerusform>
            <numerusform>%n fichiers non sauvés</numerusform>
        </translation>
    </message>
    <message>
        <source>%s (%s of their bytes)</source>
        <translation>%s (%s de leurs octets)</translation>
    </message>
    <message>
        <source>Rescued into %s: %s</source>
        <translation>Sauvé dans %s : %s</translation>
    </message>
    <message>
        <source>The rescue folder is full: the files not saved need %s MB more room there.</source>
        <translation>Le dossier de sauvetage est plein : les fichiers non sauvés y ont besoin de %s Mo de plus.</translation>
    </message>
    <message numerus="yes">
        <source>%n names could not be written in the rescue folder</source>
        <translation>
            <numerusform>%n nom n’a pas pu être écrit dans le dossier de sauvetage</numerusform>
            <numerusform>%n noms n’ont pas pu être écrits dans le dossier de sauvetage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries not copied (FIFOs, sockets, devices or other file systems)</source>
        <translation>
            <numerusform>%n entrée non copiée (FIFO, socket, périphérique ou autre système de fichiers)</numerusform>
            <numerusform>%n entrées non copiées (FIFO, sockets, périphériques ou autres systèmes de fichiers)</numerusform>
        </translation>
    </message>
    <message>
        <source>good</source>
        <translation>bon</translation>
    </message>
    <message>
        <source>weak</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>endommagé</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>modifié</translation>
    </message>
    <message>
        <source>unchecked</source>
        <translation>non vérifié</translation>
    </message>
    <message>
        <source>The device could not be opened for reading its file system.</source>
        <translation>Le périphérique n’a pas pu être ouvert pour lire son système de fichiers.</translation>
    </message>
    <message>
        <source>The program that reads file systems (zodizede-layout) could not be started.</source>
        <translation>Le programme qui lit les systèmes de fichiers (zodizede-layout) n’a pas pu être lancé.</translation>
    </message>
    <message>
        <source>The file system&apos;s structures could not be read.</source>
        <translation>Les structures du système de fichiers n’ont pas pu être lues.</translation>
    </message>
    <message>
        <source>The medium holds no file system whose structures could be read.</source>
        <translation>Le support ne contient aucun système de fichiers dont les structures aient pu être lues.</translation>
    </message>
    <message>
        <source>the drive cannot eject its medium</source>
        <translation>le lecteur ne peut pas éjecter son support</translation>
    </message>
    <message>
        <source>bytes %1 to %2 (sectors %3 to %4)</source>
        <translation>octets %1 à %2 (secteurs %3 à %4)</translation>
    </message>
    <message>
        <source>%1 of %2 read, slow ranges: %3, unreadable ranges: %4, %5 s, %6 MB/s</source>
        <translation>%1 sur %2 lus, plages lentes : %3, plages illisibles : %4, %5 s, %6 Mo/s</translation>
    </message>
    <message>
        <source>UDisks2 gave no descriptor of the device</source>
        <translation>UDisks2 n’a donné aucun descripteur du périphérique</translation>
    </message>
    <message>
        <source>The rescue folder %s holds a rescue whose record (.zodizede-rescue/state) cannot be read: choose another folder.</source>
        <translation>Le dossier de sauvetage %s contient un sauvetage dont l’état (.zodizede-rescue/state) ne peut pas être lu : choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>The rescue folder %s holds the rescue of another medium: choose another folder, or combine the two on purpose (zodizede-check --combine) where this medium is a copy of that one.</source>
        <translation>Le dossier de sauvetage %s contient le sauvetage d’un autre support : choisissez un autre dossier, ou combinez les deux délibérément (zodizede-check --combine) si ce support est une copie de celui-là.</translation>
    </message>
    <message numerus="yes">
        <source>%n files were not read again: the rescue folder holds them whole already</source>
        <translation>
            <numerusform>%n fichier n’a pas été relu : le dossier de sauvetage le contient déjà en entier</numerusform>
            <numerusform>%n fichiers n’ont pas été relus : le dossier de sauvetage les contient déjà en entier</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files were left as the rescue folder had them: this medium&apos;s differ in size, date or bytes</source>
        <translation>
            <numerusform>%n fichier a été laissé tel que le dossier de sauvetage l’avait : celui de ce support diffère en taille, en date ou en octets</numerusform>
            <numerusform>%n fichiers ont été laissés tels que le dossier de sauvetage les avait : ceux de ce support diffèrent en taille, en date ou en octets</numerusform>
        </translation>
    </message>
    <message>
        <source>The rescue folder&apos;s record could not be written (%s): a later rescue reads again what it would have known.</source>
        <translation>L’état du dossier de sauvetage n’a pas pu être écrit (%s) : un sauvetage ultérieur relira ce qu’il aurait su.</translation>
    </message>
    <message numerus="yes">
        <source>%n ranges newly unreadable</source>
        <translation>
            <numerusform>%n plage nouvellement illisible</numerusform>
            <numerusform>%n plages nouvellement illisibles</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ranges newly slow</source>
        <translation>
            <numerusform>%n plage nouvellement lente</numerusform>
            <numerusform>%n plages nouvellement lentes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ranges readable again</source>
        <translation>
            <numerusform>%n plage de nouveau lisible</numerusform>
            <numerusform>%n plages de nouveau lisibles</numerusform>
        </translation>
    </message>
    <message>
        <source>Since the surface scan of %s: %s</source>
        <translation>Depuis l’analyse de surface du %s : %s</translation>
    </message>
    <message>
        <source>nothing newly unreadable or slow</source>
        <translation>rien de nouvellement illisible ou lent</translation>
    </message>
    <message>
        <source>The first surface scan of this medium in the history.</source>
        <translation>La première analyse de surface de ce support dans l’historique.</translation>
    </message>
    <message>
        <source>The surface scan of %s read a device of another size (%s bytes): not compared.</source>
        <translation>L’analyse de surface du %s a lu un périphérique d’une autre taille (%s octets) : pas de comparaison.</translation>
    </message>
    <message>
        <source>this surface scan is not recorded: %s</source>
        <translation>cette analyse de surface n’est pas enregistrée : %s</translation>
    </message>
    <message>
        <source>the medium could not be told apart from others (its file system gives no UUID); this surface scan is not recorded</source>
        <translation>le support ne peut être distingué des autres (son système de fichiers ne donne pas d’UUID) ; cette analyse de surface n’est pas enregistrée</translation>
    </message>
    <message>
        <source>UDisks2 did not answer within %1 seconds</source>
        <translation>UDisks2 n’a pas répondu en %1 secondes</translation>
    </message>
    <message>
        <source>The rescue folder %s holds the rescue of another medium and was left as it was: nothing was read.</source>
        <translation>Le dossier de sauvetage %s contient le sauvetage d’un autre support et a été laissé tel quel : rien n’a été lu.</translation>
    </message>
    <message>
        <source>The rescue folder %s holds the rescue of another medium.</source>
        <translation>Le dossier de sauvetage %s contient le sauvetage d’un autre support.</translation>
    </message>
    <message>
        <source>That medium is %s, last checked on %s.</source>
        <translation>Ce support est %s, vérifié pour la dernière fois le %s.</translation>
    </message>
    <message>
        <source>Combining fills the holes of its copies from this medium, only where a file&apos;s size and date agree and every byte both media read is the same; files that differ are left as they are and named at the end. Combine only where this medium is a copy of that one.</source>
        <translation>Combiner comble les trous de ses copies à partir de ce support, seulement là où la taille et la date d’un fichier concordent et où chaque octet lu sur les deux supports est le même ; les fichiers qui diffèrent sont laissés tels quels et nommés à la fin. Ne combinez que si ce support est une copie de celui-là.</translation>
    </message>
    <message numerus="yes">
        <source>%n files combined with the rescue folder&apos;s copies</source>
        <translation>
            <numerusform>%n fichier combiné avec la copie du dossier de sauvetage</numerusform>
            <numerusform>%n fichiers combinés avec les copies du dossier de sauvetage</numerusform>
        </translation>
    </message>
    <message>
        <source>Left as the rescue folder had them:</source>
        <translation>Laissés tels que le dossier de sauvetage les avait :</translation>
    </message>
    <message>
        <source>%s: another size or date on this medium</source>
        <translation>%s : autre taille ou autre date sur ce support</translation>
    </message>
    <message>
        <source>%s: other bytes on this medium where both read</source>
        <translation>%s : autres octets sur ce support là où les deux ont été lus</translation>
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
    <name>zodizede::window::DriveComboBox</name>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source> (no medium)</source>
        <translation> (pas de support)</translation>
    </message>
    <message>
        <source> (not mounted)</source>
        <translation> (non monté)</translation>
    </message>
</context>
<context>
    <name>zodizede::window::HistoryDialog</name>
    <message>
        <source>History of this medium</source>
        <translation>Historique de ce support</translation>
    </message>
    <message>
        <source>Looking for the medium...</source>
        <translation>Recherche du support…</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Erreurs</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>Mo/s</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Changements</translation>
    </message>
    <message>
        <source>Differences found by the last check:</source>
        <translation>Différences trouvées par la dernière vérification :</translation>
    </message>
    <message>
        <source>Forget this medium</source>
        <translation>Oublier ce support</translation>
    </message>
    <message>
        <source>No medium is mounted in this drive.</source>
        <translation>Aucun support n’est monté dans ce lecteur.</translation>
    </message>
    <message>
        <source>%1: no checks recorded.</source>
        <translation>%1 : aucune vérification enregistrée.</translation>
    </message>
    <message>
        <source>Forget every check of this medium?</source>
        <translation>Oublier toutes les vérifications de ce support ?</translation>
    </message>
    <message>
        <source>The medium could not be forgotten: %1</source>
        <translation>Le support n’a pas pu être oublié : %1</translation>
    </message>
    <message>
        <source>Differences found by the check of %1:</source>
        <translation>Différences trouvées par la vérification du %1 :</translation>
    </message>
</context>
<context>
    <name>zodizede::window::ShelfDialog</name>
    <message>
        <source>All Media</source>
        <translation>Tous les supports</translation>
    </message>
    <message>
        <source>&amp;Condition:</source>
        <translation>É&amp;tat :</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Only media &amp;due: not checked for</source>
        <translation>Seulement les supports à &amp;revoir : non vérifiés depuis</translation>
    </message>
    <message>
        <source>Also those whose last check found them worse than the one before</source>
        <translation>Ainsi que ceux que la dernière vérification a trouvés moins bons que la précédente</translation>
    </message>
    <message>
        <source> days</source>
        <translation> jours</translation>
    </message>
    <message>
        <source>Days since the last check</source>
        <translation>Jours depuis la dernière vérification</translation>
    </message>
    <message>
        <source>Reading the record of checks...</source>
        <translation>Lecture de l’historique des vérifications…</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Nom de volume</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Last check</source>
        <translation>Dernière vérification</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Poste</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Vérifications</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Supports</translation>
    </message>
    <message>
        <source>worse</source>
        <translation>moins bon</translation>
    </message>
    <message>
        <source>The record of checks knows no medium yet.</source>
        <translation>L’historique des vérifications ne connaît encore aucun support.</translation>
    </message>
    <message>
        <source>Media shown: %1 of %2</source>
        <translation>Supports affichés : %1 sur %2</translation>
    </message>
</context>
<context>
    <name>zodizede::window::SurfaceDialog</name>
    <message>
        <source>good</source>
        <translation>bonne</translation>
    </message>
    <message>
        <source>slow</source>
        <translation>lente</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>illisible</translation>
    </message>
    <message>
        <source>untried</source>
        <translation>non essayée</translation>
    </message>
    <message>
        <source>Surface Scan</source>
        <translation>Analyse de surface</translation>
    </message>
    <message>
        <source>%1 on %2: every sector, from the first to the last; nothing is written.</source>
        <translation>%1 sur %2 : chaque secteur, du premier au dernier ; rien n’est écrit.</translation>
    </message>
    <message>
        <source>Surface picture</source>
        <translation>Image de la surface</translation>
    </message>
    <message>
        <source>Each cell is a share of the device: green good, yellow hatched slow, red crossed unreadable, grey untried; the table of ranges says the same in words</source>
        <translation>Chaque case est une part du périphérique : vert bonne, jaune hachuré lente, rouge croisé illisible, gris non essayée ; le tableau des plages dit la même chose en mots</translation>
    </message>
    <message>
        <source>Start reads the whole device.</source>
        <translation>« Démarrer » lit tout le périphérique.</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>Reads the whole device, sector by sector</source>
        <translation>Lit tout le périphérique, secteur par secteur</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Ends the scan at its next read; the rest stays untried</source>
        <translation>Arrête l’analyse à la prochaine lecture ; le reste reste non essayé</translation>
    </message>
    <message>
        <source>Save &amp;Picture...</source>
        <translation>Enregistrer l’&amp;image…</translation>
    </message>
    <message>
        <source>Saves the grid, its legend and the read speed as a PNG image</source>
        <translation>Enregistre la grille, sa légende et la vitesse de lecture en image PNG</translation>
    </message>
    <message>
        <source>&amp;Ranges:</source>
        <translation>&amp;Plages :</translation>
    </message>
    <message>
        <source>From byte</source>
        <translation>De l’octet</translation>
    </message>
    <message>
        <source>To byte</source>
        <translation>À l’octet</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>What it holds</source>
        <translation>Ce qu’elle contient</translation>
    </message>
    <message>
        <source>Ranges of the device</source>
        <translation>Plages du périphérique</translation>
    </message>
    <message>
        <source>&amp;Hit files and structures:</source>
        <translation>&amp;Fichiers et structures touchés :</translation>
    </message>
    <message>
        <source>Hit files and structures</source>
        <translation>Fichiers et structures touchés</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>Ouverture de %1…</translation>
    </message>
    <message>
        <source>Stopping at the next read...</source>
        <translation>Arrêt à la prochaine lecture…</translation>
    </message>
    <message>
        <source>Reading: %1% of %2, slow ranges: %3, unreadable ranges: %4</source>
        <translation>Lecture : %1 % de %2, plages lentes : %3, plages illisibles : %4</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Impossible d’ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>Scanned to the end.</source>
        <translation>Analysé jusqu’à la fin.</translation>
    </message>
    <message>
        <source>Stopped: what was not reached is untried.</source>
        <translation>Arrêté : ce qui n’a pas été atteint est non essayé.</translation>
    </message>
    <message>
        <source>The device went away: %1.</source>
        <translation>Le périphérique a disparu : %1.</translation>
    </message>
    <message>
        <source>Looking up what the slow and unreadable places hold...</source>
        <translation>Recherche de ce que contiennent les endroits lents et illisibles…</translation>
    </message>
    <message>
        <source>No file, directory or structure of the file system is hit.</source>
        <translation>Aucun fichier, dossier ni structure du système de fichiers n’est touché.</translation>
    </message>
    <message>
        <source>What the ranges hold is not known: %1</source>
        <translation>Le contenu des plages est inconnu : %1</translation>
    </message>
    <message>
        <source>Save Picture</source>
        <translation>Enregistrer l’image</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>Image PNG (*.png)</translation>
    </message>
    <message>
        <source>The picture could not be saved as %1.</source>
        <translation>L’image n’a pas pu être enregistrée sous %1.</translation>
    </message>
    <message>
        <source>The picture could not be saved as %1: %2</source>
        <translation>L’image n’a pas pu être enregistrée sous %1 : %2</translation>
    </message>
    <message>
        <source>UDisks2 could not open it either: %1</source>
        <translation>UDisks2 n’a pas pu l’ouvrir non plus : %1</translation>
    </message>
    <message>
        <source>Recording the scan...</source>
        <translation>Enregistrement de l’analyse…</translation>
    </message>
    <message>
        <source>new since the scan before</source>
        <translation>nouveau depuis l’analyse précédente</translation>
    </message>
    <message>
        <source>unreadable in the scan before</source>
        <translation>illisible lors de l’analyse précédente</translation>
    </message>
</context>
<context>
    <name>zodizede::window::SurfacePicture</name>
    <message>
        <source>Good</source>
        <translation>Bonne</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lente</translation>
    </message>
    <message>
        <source>Unreadable</source>
        <translation>Illisible</translation>
    </message>
    <message>
        <source>Untried</source>
        <translation>Non essayée</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 Mo/s</translation>
    </message>
    <message>
        <source>Read speed over the device</source>
        <translation>Vitesse de lecture sur le périphérique</translation>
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
        <source>How much of the volume&apos;s used space has been read</source>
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
    <message>
        <source>History of this medium...</source>
        <translation>Historique de ce support…</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Manuel</translation>
    </message>
    <message>
        <source>Nothing could open the manual %1. Open it with a web browser.</source>
        <translation>Rien n’a pu ouvrir le manuel %1. Ouvrez-le avec un navigateur web.</translation>
    </message>
    <message>
        <source>The manual is not installed. It would be at %1.</source>
        <translation>Le manuel n’est pas installé. Il se trouverait dans %1.</translation>
    </message>
    <message>
        <source>Manual: F1</source>
        <translation>Manuel : F1</translation>
    </message>
    <message>
        <source>Nothing could open the log %1. Open it with a text editor.</source>
        <translation>Rien n’a pu ouvrir le journal %1. Ouvrez-le avec un éditeur de texte.</translation>
    </message>
    <message>
        <source>Save Report...</source>
        <translation>Enregistrer le rapport…</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Enregistrer le rapport</translation>
    </message>
    <message>
        <source>Web page (*.html)</source>
        <translation>Page web (*.html)</translation>
    </message>
    <message>
        <source>PREMIS events (*.xml)</source>
        <translation>Événements PREMIS (*.xml)</translation>
    </message>
    <message>
        <source>The report could not be saved as %1: %2</source>
        <translation>Le rapport n’a pas pu être enregistré sous %1 : %2</translation>
    </message>
    <message>
        <source>Rescue Files...</source>
        <translation>Sauver les fichiers…</translation>
    </message>
    <message>
        <source>Rescue Files Into</source>
        <translation>Sauver les fichiers dans</translation>
    </message>
    <message>
        <source>All Media...</source>
        <translation>Tous les supports…</translation>
    </message>
    <message>
        <source>Surface Scan...</source>
        <translation>Analyse de surface…</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Nothing could open the folder %1.</source>
        <translation>Rien n’a pu ouvrir le dossier %1.</translation>
    </message>
    <message>
        <source>Check Each Medium When Inserted</source>
        <translation>Vérifier chaque support inséré</translation>
    </message>
    <message>
        <source>Eject When Done</source>
        <translation>Éjecter après la vérification</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1 not ejected: %2</source>
        <translation>%1 non éjecté : %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln media checked</source>
        <translation>
            <numerusform>%Ln support vérifié</numerusform>
            <numerusform>%Ln supports vérifiés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln with problems</source>
        <translation>
            <numerusform>%Ln avec des problèmes</numerusform>
            <numerusform>%Ln avec des problèmes</numerusform>
        </translation>
    </message>
    <message>
        <source>Combine</source>
        <translation>Combiner</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
