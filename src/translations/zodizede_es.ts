<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>zodizede-check</name>
    <message>
        <source>%1: %2 (see &apos;%1 --help&apos;)</source>
        <translation>%1: %2 (véase «%1 --help»)</translation>
    </message>
    <message>
        <source>--log needs a file name</source>
        <translation>--log necesita un nombre de archivo</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs an argument</source>
        <translation>la opción «%1» necesita un argumento</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no argument</source>
        <translation>la opción «%1» no admite argumentos</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>opción desconocida «%1»</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>argumento inesperado «%1»</translation>
    </message>
    <message>
        <source>--list takes no TARGET and no --json</source>
        <translation>--list no admite DESTINO ni --json</translation>
    </message>
    <message>
        <source>no optical or removable drive found; give a TARGET</source>
        <translation>no se encontró ninguna unidad óptica o extraíble; indique un DESTINO</translation>
    </message>
    <message>
        <source>checking %1</source>
        <translation>comprobando %1</translation>
    </message>
    <message>
        <source>checking %1 at %2</source>
        <translation>comprobando %1 en %2</translation>
    </message>
    <message>
        <source>%1, %2 read, %3, %4 s, %5 MB/s</source>
        <translation>%1, %2 leídos, %3, %4 s, %5 MB/s</translation>
    </message>
    <message>
        <source>cannot write the report: %1</source>
        <translation>no se puede escribir el informe: %1</translation>
    </message>
    <message>
        <source>has no medium</source>
        <translation>no tiene soporte</translation>
    </message>
    <message>
        <source>is not mounted</source>
        <translation>no está montado</translation>
    </message>
    <message>
        <source>the TARGET is empty</source>
        <translation>el DESTINO está vacío</translation>
    </message>
    <message>
        <source>%1: no such drive, mount point or directory (%2)</source>
        <translation>%1: no existe tal unidad, punto de montaje ni directorio (%2)</translation>
    </message>
    <message>
        <source>%1: not a drive that can be checked; give its mount point instead</source>
        <translation>%1: no es una unidad que se pueda comprobar; indique en su lugar su punto de montaje</translation>
    </message>
    <message>
        <source>%1: cannot resolve the directory&apos;s path (%2)</source>
        <translation>%1: no se puede resolver la ruta del directorio (%2)</translation>
    </message>
    <message>
        <source>%1: not a drive, mount point or directory</source>
        <translation>%1: no es una unidad, un punto de montaje ni un directorio</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>file %1%  volume %2%  %3  %4  %5  %6  %7 left</source>
        <translation>archivo %1%  volumen %2%  %3  %4  %5  %6  quedan %7</translation>
    </message>
    <message numerus="yes">
        <source>%Ln errors</source>
        <translation>
            <numerusform>%Ln error</numerusform>
            <numerusform>%Ln errores</numerusform>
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
        <translation>Uso: zodizede-check [OPCIÓN]... [DESTINO]
Lee cada archivo de un volumen hasta el final e informa de los archivos que no
se pueden leer. No se escribe nada en el volumen. Los archivos nombrados en las
listas de sumas de comprobación que lleva el volumen (md5sum.txt, SHA256SUMS,
*.sha256, *.sfv y similares) se comparan con ellas a partir de las mismas
lecturas.

DESTINO es un punto de montaje, un directorio o el dispositivo de una unidad
(/dev/sr0, sdb1); una unidad se comprueba en su punto de montaje. Sin DESTINO
se comprueba la última unidad óptica o extraíble con un soporte montado (si
no, la última), como la elige la ventana.

      --list        listar las unidades ópticas y extraíbles, una por línea:
                    dispositivo, tipo, etiqueta, sistema de archivos, punto de
                    montaje o &quot;no medium&quot; / &quot;not mounted&quot;, tamaño ocupado
                    (separados por tabuladores)
      --log=ARCHIVO escribir el registro de la comprobación en ARCHIVO (por
                    omisión: ravide.log en el directorio actual)
      --no-log      no escribir ningún registro
      --json        escribir un informe JSON de la comprobación en la salida
                    estándar
      --map         leer cada archivo dañado más allá de sus fallos hasta el
                    final e informar de sus rangos de bytes ilegibles y no
                    intentados (con --json); lento en un soporte muy dañado
      --no-verify   no comparar los archivos con las listas de sumas de
                    comprobación del volumen
  -q, --quiet       sin línea de progreso ni línea de resumen
      --mount       una unidad cuyo soporte no está montado se monta en solo
                    lectura mediante UDisks2 (como hace un gestor de archivos;
                    polkit puede pedir una contraseña), se comprueba y se
                    vuelve a desmontar
      --sysroot=DIR leer /sys, /proc y /dev bajo DIR para encontrar unidades
  -h, --help        mostrar esta ayuda y salir
  -V, --version     mostrar la versión y salir

Sin --json, la salida estándar lista la ruta completa de cada archivo que
falla, uno por línea, en cuanto se encuentra (caracteres de control escapados
como en el registro).
Mientras dura una comprobación, la salida de errores muestra una línea de
progreso si es un terminal. SIGINT (Ctrl+C) o SIGTERM detiene la comprobación
tras el bloque en curso; el registro termina entonces con
&quot;Operation was not successfull.&quot;. Una segunda señal termina el programa en el
acto, sin esperar a la lectura en curso; el registro conserva entonces las
líneas escritas hasta ese momento.

Estado de salida:
  0    se recorrió el volumen y se leyó cada archivo
  1    se recorrió el volumen y algunos archivos no se pudieron leer, difieren
       de una lista de sumas de comprobación del volumen o figuran en una y
       faltan
  2    la comprobación falló: sin soporte, sin montar, un directorio que no se
       pudo listar o un DESTINO desconocido
  64   uso incorrecto
  130  detenido por SIGINT o SIGTERM
Un informe --json o una lista de archivos que no se puede escribir también da
2.
</translation>
    </message>
    <message>
        <source>--list takes no --map</source>
        <translation>--list no admite --map</translation>
    </message>
    <message>
        <source>mounted %1 at %2</source>
        <translation>%1 montado en %2</translation>
    </message>
    <message>
        <source>could not unmount %1: %2</source>
        <translation>no se pudo desmontar %1: %2</translation>
    </message>
    <message>
        <source>checksum lists: %1, files verified: %2, differ: %3</source>
        <translation>listas de sumas de comprobación: %1, archivos verificados: %2, difieren: %3</translation>
    </message>
    <message>
        <source>, missing: %1</source>
        <translation>, faltan: %1</translation>
    </message>
    <message>
        <source>cannot write the list of damaged files: %1</source>
        <translation>no se puede escribir la lista de archivos dañados: %1</translation>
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
Historial de comprobaciones:
      --history=ARCHIVO guardar el historial de comprobaciones en ARCHIVO
                    (por omisión: $XDG_DATA_HOME/zodizede/history.sqlite)
      --no-history  no registrar nada ni comparar con nada
      --history     sin =ARCHIVO: no comprobar nada, listar las
                    comprobaciones registradas del volumen de DESTINO (de
                    todos los volúmenes sin DESTINO); con --json en JSON
Cada comprobación se registra en el historial con el tamaño, la fecha y una
huella del contenido de cada archivo, y se compara con la comprobación
anterior del mismo volumen. Un historial que no se puede escribir da un solo
aviso; la comprobación y su estado de salida no cambian.
</translation>
    </message>
    <message>
        <source>--history needs a file name</source>
        <translation>--history necesita un nombre de archivo</translation>
    </message>
    <message>
        <source>--history lists the record; it goes with neither --list nor --no-history</source>
        <translation>--history lista el historial; no admite --list ni --no-history</translation>
    </message>
    <message>
        <source>history %1: %2</source>
        <translation>historial %1: %2</translation>
    </message>
    <message>
        <source>date</source>
        <translation>fecha</translation>
    </message>
    <message>
        <source>volume</source>
        <translation>volumen</translation>
    </message>
    <message>
        <source>type</source>
        <translation>sistema de archivos</translation>
    </message>
    <message>
        <source>outcome</source>
        <translation>resultado</translation>
    </message>
    <message>
        <source>files</source>
        <translation>archivos</translation>
    </message>
    <message>
        <source>errors</source>
        <translation>errores</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>MB/s</translation>
    </message>
    <message>
        <source>changes</source>
        <translation>cambios</translation>
    </message>
    <message>
        <source>no checksum lists on the medium</source>
        <translation>no hay listas de sumas de comprobación en el soporte</translation>
    </message>
    <message>
        <source>--history FILE is --history=FILE when FILE is a file or its name ends in
.sqlite; a directory or a drive after --history is the TARGET.
</source>
        <translation>--history ARCHIVO equivale a --history=ARCHIVO cuando ARCHIVO es un archivo o
su nombre termina en .sqlite; un directorio o una unidad tras --history es
el DESTINO.
</translation>
    </message>
    <message>
        <source>%1 needs a file name</source>
        <translation>%1 necesita un nombre de archivo</translation>
    </message>
    <message>
        <source>--report and --premis go with a check</source>
        <translation>--report y --premis van con una comprobación</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>no se puede escribir %1: %2</translation>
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
El historial en un servidor PostgreSQL, compartido por muchos puestos:
      --history=postgresql://[USUARIO@]EQUIPO[:PUERTO]/BASE  (o postgres://,
                    o una cadena de conexión clave=valor de libpq) llevar el
                    historial allí; contraseñas y TLS de los lugares
                    habituales de libpq (~/.pgpass, PGSSLMODE, archivos de servicio)
Sin --history, $ZODIZEDE_HISTORY, si no history= en
$XDG_CONFIG_HOME/zodizede/zodizede.conf, nombra el historial (un archivo o un
servidor); la ventana lee lo mismo.
      --history-import=ARCHIVO  no comprobar nada, copiar el historial de
                    ARCHIVO (un archivo SQLite) en el historial en uso;
                    importar dos veces no añade nada
      --media       no comprobar nada, listar cada soporte que el historial
                    conoce: etiqueta, tipo, tamaño, identidad, su última
                    comprobación (fecha, puesto, resultado), su estado (good,
                    weak, damaged, changed, unchecked) y su número de
                    comprobaciones; con --json como JSON
      --due=DÍAS    con --media: solo los no comprobados desde hace DÍAS días,
                    o que su última comprobación encontró peor que la anterior
</translation>
    </message>
    <message>
        <source>--history-import needs a file name</source>
        <translation>--history-import necesita un nombre de archivo</translation>
    </message>
    <message>
        <source>--due needs a number of days</source>
        <translation>--due necesita un número de días</translation>
    </message>
    <message>
        <source>--media and --history-import read the history; they go with no TARGET, --list, --history, --map or --no-history</source>
        <translation>--media y --history-import leen el historial; no van con DESTINO, --list, --history, --map ni --no-history</translation>
    </message>
    <message>
        <source>--media goes without --history-import</source>
        <translation>--media va sin --history-import</translation>
    </message>
    <message>
        <source>--due goes with --media</source>
        <translation>--due va con --media</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>no se puede leer %1: %2</translation>
    </message>
    <message>
        <source>checks imported into %1: %2</source>
        <translation>comprobaciones importadas en %1: %2</translation>
    </message>
    <message>
        <source>label</source>
        <translation>etiqueta</translation>
    </message>
    <message>
        <source>size</source>
        <translation>tamaño</translation>
    </message>
    <message>
        <source>identity</source>
        <translation>identidad</translation>
    </message>
    <message>
        <source>last check</source>
        <translation>última comprobación</translation>
    </message>
    <message>
        <source>station</source>
        <translation>puesto</translation>
    </message>
    <message>
        <source>condition</source>
        <translation>estado</translation>
    </message>
    <message>
        <source>checks</source>
        <translation>comprobaciones</translation>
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
Rescate:
      --rescue=DIR  escribir cada archivo que lee la comprobación bajo DIR, en su
                    ruta desde la raíz del volumen, a partir de las mismas
                    lecturas; los archivos dañados se leen más allá de sus
                    fallos y contienen ceros donde nada se lee, con un archivo
                    de mapa de ddrescue para cada uno en
                    DIR/.zodizede-rescue/maps. DIR debe estar en otra unidad
      --retries=N   con --rescue: reintentar N veces más cada página que falló
                    (por defecto 2)
</translation>
    </message>
    <message>
        <source>--rescue needs a folder</source>
        <translation>--rescue necesita una carpeta</translation>
    </message>
    <message>
        <source>--retries needs a number from 0 to 1000</source>
        <translation>--retries necesita un número de 0 a 1000</translation>
    </message>
    <message>
        <source>--rescue goes with a check, not with --list or --history</source>
        <translation>--rescue va con una comprobación, no con --list ni --history</translation>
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
Análisis de superficie:
      --surface DESTINO  no comprobar archivos: leer todo el dispositivo de
                    DESTINO (el dispositivo de una unidad, o un punto de
                    montaje cuyo dispositivo se usa) del primer al último
                    sector, en lecturas directas grandes, y mapear sus rangos
                    buenos, lentos, ilegibles y no intentados; la salida de
                    error lista los lentos y los ilegibles en bytes y
                    sectores. Necesita acceso de lectura al dispositivo (root
                    o su grupo). El estado de salida es 0 si se leyó cada
                    sector, 1 si algunos no, 2 si el análisis falló y 130 si
                    se detuvo
      --mapfile=ARCHIVO  con --surface: escribir el mapa como mapfile de GNU
                    ddrescue en ARCHIVO (en otra unidad), también al detenerse
      --json        con --surface: el mapa como objeto JSON
</translation>
    </message>
    <message>
        <source>--mapfile needs a file name</source>
        <translation>--mapfile necesita un nombre de archivo</translation>
    </message>
    <message>
        <source>--mapfile goes with --surface</source>
        <translation>--mapfile va con --surface</translation>
    </message>
    <message>
        <source>--surface goes with --json, --mapfile and --quiet only</source>
        <translation>--surface solo va con --json, --mapfile y --quiet</translation>
    </message>
    <message>
        <source>--surface needs a TARGET: a drive&apos;s device or a mount point</source>
        <translation>--surface necesita un DESTINO: el dispositivo de una unidad o un punto de montaje</translation>
    </message>
    <message>
        <source>unreadable: %1</source>
        <translation>ilegible: %1</translation>
    </message>
    <message>
        <source>slow: %1</source>
        <translation>lento: %1</translation>
    </message>
    <message>
        <source>untried: %1</source>
        <translation>no intentado: %1</translation>
    </message>
    <message>
        <source>%1: no such device or mount point (%2)</source>
        <translation>%1: no existe tal dispositivo ni punto de montaje (%2)</translation>
    </message>
    <message>
        <source>%1: not a mount point; give the drive&apos;s device</source>
        <translation>%1: no es un punto de montaje; indique el dispositivo de la unidad</translation>
    </message>
    <message>
        <source>%1: mounted from %2, which is no block device</source>
        <translation>%1: montado desde %2, que no es un dispositivo de bloques</translation>
    </message>
    <message>
        <source>%1: not a block device or mount point</source>
        <translation>%1: no es un dispositivo de bloques ni un punto de montaje</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>no se puede abrir %1: %2</translation>
    </message>
    <message>
        <source>%1 lies on the device being scanned; give a place on another drive</source>
        <translation>%1 está en el dispositivo analizado; indique un lugar en otra unidad</translation>
    </message>
    <message>
        <source>the device went away: %1</source>
        <translation>el dispositivo ha desaparecido: %1</translation>
    </message>
    <message>
        <source>surface %1%  %2 of %3  %4  %5  %6 left</source>
        <translation>superficie %1 %  %2 de %3  %4  %5  quedan %6</translation>
    </message>
    <message numerus="yes">
        <source>%Ln unreadable ranges</source>
        <translation>
            <numerusform>%Ln rango ilegible</numerusform>
            <numerusform>%Ln rangos ilegibles</numerusform>
        </translation>
    </message>
    <message>
        <source>what the ranges hold is not known: %1</source>
        <translation>se desconoce qué contienen los intervalos: %1</translation>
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
Informes:
      --report=ARCHIVO  escribir la comprobación como una página HTML en ARCHIVO:
                    el soporte, el resultado y sus cifras, los avisos y sus
                    detalles, la velocidad de lectura a lo largo de la
                    comprobación; se abre sin nada más y se imprime en A4
      --premis=ARCHIVO  escribir la comprobación como eventos PREMIS 3 en
                    ARCHIVO (XML)
      --id=TEXTO    el número con el que el catálogo de la colección conoce el
                    soporte (un código de barras, una signatura): se guarda con
                    la comprobación en el historial y se muestra en los
                    informes, --history y --media; hasta 256 bytes, sin
                    caracteres de control
Un informe que no se puede escribir se indica y da el código de salida 2; el
resultado de la comprobación se mantiene.
</translation>
    </message>
    <message>
        <source>the catalogue id is empty</source>
        <translation>el número de catálogo está vacío</translation>
    </message>
    <message>
        <source>the catalogue id is longer than %1 bytes</source>
        <translation>el número de catálogo tiene más de %1 bytes</translation>
    </message>
    <message>
        <source>the catalogue id holds a control character (a line end, a tab...)</source>
        <translation>el número de catálogo contiene un carácter de control (un fin de línea, un tabulador...)</translation>
    </message>
    <message>
        <source>--id goes with a check</source>
        <translation>--id va con una comprobación</translation>
    </message>
    <message>
        <source>catalogue id</source>
        <translation>número de catálogo</translation>
    </message>
    <message>
        <source>--ids and --ask-id go without each other</source>
        <translation>--ids y --ask-id se excluyen</translation>
    </message>
    <message>
        <source>--watch takes no TARGET, --list, --history, --media, --surface, --rescue or --id</source>
        <translation>--watch no admite DESTINO, --list, --history, --media, --surface, --rescue ni --id</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>no se puede leer %1</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1, línea %2: %3</translation>
    </message>
    <message>
        <source>waiting for media; Ctrl+C ends the batch</source>
        <translation>esperando soportes; Ctrl+C termina la pila</translation>
    </message>
    <message>
        <source>catalogue id of %1 in %2: </source>
        <translation>número de catálogo de %1 en %2: </translation>
    </message>
    <message>
        <source>not a catalogue id; again: </source>
        <translation>no es un número de catálogo; otra vez: </translation>
    </message>
    <message>
        <source>not ejected: %1</source>
        <translation>no expulsado: %1</translation>
    </message>
    <message>
        <source>batch: %1 media, %2 good, %3 damaged, %4 not checked</source>
        <translation>pila: %1 soportes, %2 buenos, %3 dañados, %4 sin comprobar</translation>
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
Una pila de soportes, uno tras otro:
      --watch       comprobar cada soporte que entra en una unidad óptica o
                    extraíble (montado por UDisks2 donde nadie lo ha hecho, y
                    desmontado después), y esperar al siguiente; una línea por
                    soporte en la salida estándar: número de catálogo,
                    etiqueta, resultado, errores de lectura, cambios, y por
                    qué no se comprobó o expulsó (líneas JSON con --json).
                    Ctrl+C termina la pila tras el soporte en curso, con su
                    resumen
      --eject       con --watch: expulsar cada soporte una vez comprobado
      --ids=ARCHIVO con --watch: los números de catálogo de los soportes, uno
                    por línea, en el orden en que entran; una línea vacía es
                    un soporte sin número; los soportes tras la última línea
                    son &quot;unassigned&quot;
      --ask-id      con --watch: preguntar el número de catálogo de cada
                    soporte en la entrada estándar (un lector de códigos de
                    barras lo teclea); el fin de la entrada termina la pila
      --manifest=ARCHIVO  con --watch: añadir a ARCHIVO una fila CSV por
                    soporte al terminar: id, label, type, size, identity,
                    date, outcome, files, errors, weak, mismatched, changes,
                    log, report, reason
Con --watch, los nombres de --log, --report y --premis pueden llevar {n} (el
número del soporte en la pila) y {id} (su número de catálogo); un nombre sin
ninguno recibe -{n} antes de su extensión (ravide-1.log, ravide-2.log...).
El código de salida es 0 cuando cada soporte se leyó entero, 1 cuando alguno
no, 2 cuando alguno no se pudo comprobar.
</translation>
    </message>
    <message>
        <source>--eject, --ids, --ask-id and --manifest go with --watch</source>
        <translation>--eject, --ids, --ask-id y --manifest van con --watch</translation>
    </message>
    <message>
        <source>                    A DIR that holds a rescue of the same medium is continued:
                    files it holds whole are not read again, damaged ones
                    only where their mapfile lacks bytes
      --combine     with --rescue: DIR holds the rescue of another copy of
                    this medium; fill its holes from this one, file by file,
                    where size, date and every byte both read agree
</source>
        <translation>                    Un DIR que contiene un rescate del mismo soporte se
                    continúa: los archivos que contiene enteros no se vuelven
                    a leer, los dañados solo donde a su mapfile le faltan
                    bytes
      --combine     con --rescue: DIR contiene el rescate de otra copia de
                    este soporte; rellenar sus huecos a partir de este,
                    archivo por archivo, donde el tamaño, la fecha y cada
                    byte leído por ambos coinciden
</translation>
    </message>
    <message>
        <source>--combine goes with --rescue</source>
        <translation>--combine va con --rescue</translation>
    </message>
    <message>
        <source>newly unreadable: %1</source>
        <translation>ilegible desde entonces: %1</translation>
    </message>
    <message>
        <source>newly slow: %1</source>
        <translation>lento desde entonces: %1</translation>
    </message>
    <message>
        <source>readable again: %1</source>
        <translation>legible de nuevo: %1</translation>
    </message>
    <message>
        <source>A scan that ends or is stopped is recorded in the history of checks
(--history=FILE, --no-history) with the medium&apos;s checks, and the next
scan of the medium says which ranges are newly unreadable or slow.
</source>
        <translation>Un análisis que termina o se detiene se registra en el historial de
comprobaciones (--history=ARCHIVO, --no-history) con las comprobaciones del
soporte, y el siguiente indica los rangos ilegibles o lentos desde entonces.
</translation>
    </message>
</context>
<context>
    <name>zodizede::Texts</name>
    <message>
        <source>file %1, its bytes %2 to %3</source>
        <translation>archivo %1, sus bytes %2 a %3</translation>
    </message>
    <message>
        <source>directory %1, which lists: %2</source>
        <translation>carpeta %1, que contiene: %2</translation>
    </message>
    <message>
        <source>the %1 file system&apos;s %2</source>
        <translation>%2 del sistema de archivos %1</translation>
    </message>
    <message>
        <source>space the file system does not use</source>
        <translation>espacio que el sistema de archivos no usa</translation>
    </message>
    <message>
        <source>not known what it holds</source>
        <translation>se desconoce qué contiene</translation>
    </message>
    <message>
        <source>a surface scan reads the device itself: run it as root (sudo zodizede-check ...)</source>
        <translation>un análisis de superficie lee el propio dispositivo: ejecútelo como root (sudo zodizede-check ...)</translation>
    </message>
    <message>
        <source>a surface scan reads the device itself: run it as root (sudo zodizede-check ...), or as a member of the group %s</source>
        <translation>un análisis de superficie lee el propio dispositivo: ejecútelo como root (sudo zodizede-check ...) o como miembro del grupo %s</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more</source>
        <translation>
            <numerusform>… y %Ln más</numerusform>
            <numerusform>… y %Ln más</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files</source>
        <translation>
            <numerusform>%Ln archivo</numerusform>
            <numerusform>%Ln archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln read errors</source>
        <translation>
            <numerusform>%Ln error de lectura</numerusform>
            <numerusform>%Ln errores de lectura</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>Operation was not successfull.</source>
        <translation>La operación no se completó.</translation>
    </message>
    <message>
        <source>Disk checked.</source>
        <translation>Disco comprobado.</translation>
    </message>
    <message>
        <source>There were errors. See ravide.log for details.</source>
        <translation>Hubo errores. Consulte ravide.log para ver los detalles.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminado</translation>
    </message>
    <message>
        <source>PLEASE WAIT, terminating the scan</source>
        <translation>ESPERE, terminando la comprobación</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>There were errors. See %s for details.</source>
        <translation>Hubo errores. Consulte %s para ver los detalles.</translation>
    </message>
    <message numerus="yes">
        <source>%n files were slow to read. The medium may be wearing out: copy your files from it soon.</source>
        <translation>
            <numerusform>%n archivo tardó en leerse. Puede que el soporte se esté desgastando: copie pronto sus archivos.</numerusform>
            <numerusform>%n archivos tardaron en leerse. Puede que el soporte se esté desgastando: copie pronto sus archivos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Damaged files:</source>
        <translation>Archivos dañados:</translation>
    </message>
    <message>
        <source>%s: reads to byte %s of %s (%s%)</source>
        <translation>%s: legible hasta el byte %s de %s (%s %)</translation>
    </message>
    <message>
        <source>%s: reads to about byte %s of %s (%s%); the file system tells no finer</source>
        <translation>%s: legible hasta aproximadamente el byte %s de %s (%s %); el sistema de archivos no precisa más</translation>
    </message>
    <message>
        <source>%s: %s of %s bytes still read (%s%), unreadable from byte %s</source>
        <translation>%s: %s de %s bytes aún legibles (%s %), ilegible desde el byte %s</translation>
    </message>
    <message>
        <source>%s: could not be opened</source>
        <translation>%s: no se pudo abrir</translation>
    </message>
    <message numerus="yes">
        <source>%s: slowest block %s s at byte %s, %n slow blocks</source>
        <translation>
            <numerusform>%s: bloque más lento %s s en el byte %s, %n bloque lento</numerusform>
            <numerusform>%s: bloque más lento %s s en el byte %s, %n bloques lentos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files differ from the checksum lists on the medium.</source>
        <translation>
            <numerusform>%n archivo difiere de las listas de sumas de comprobación del soporte.</numerusform>
            <numerusform>%n archivos difieren de las listas de sumas de comprobación del soporte.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files named by the checksum lists on the medium are missing.</source>
        <translation>
            <numerusform>Falta %n archivo nombrado en las listas de sumas de comprobación del soporte.</numerusform>
            <numerusform>Faltan %n archivos nombrados en las listas de sumas de comprobación del soporte.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files named by them are missing.</source>
        <translation>
            <numerusform>Falta %n archivo nombrado en ellas.</numerusform>
            <numerusform>Faltan %n archivos nombrados en ellas.</numerusform>
        </translation>
    </message>
    <message>
        <source>Differ:</source>
        <translation>Difieren:</translation>
    </message>
    <message>
        <source>Missing:</source>
        <translation>Faltan:</translation>
    </message>
    <message>
        <source>There were errors. %s</source>
        <translation>Hubo errores. %s</translation>
    </message>
    <message>
        <source>No log was written.</source>
        <translation>No se escribió ningún registro.</translation>
    </message>
    <message>
        <source>The log %s could not be written.</source>
        <translation>No se pudo escribir el registro %s.</translation>
    </message>
    <message>
        <source>The log %s is in use by another check; this check wrote none.</source>
        <translation>Otra comprobación está usando el registro %s; esta comprobación no escribió ninguno.</translation>
    </message>
    <message>
        <source>Log: %s</source>
        <translation>Registro: %s</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Abrir registro</translation>
    </message>
    <message>
        <source>No CD, DVD, USB or card drive found</source>
        <translation>No se encontró ninguna unidad de CD, DVD, USB o tarjetas</translation>
    </message>
    <message>
        <source>There is no CD, DVD, USB or card drive to check. Insert a disc, or plug in a USB stick or a card reader, and choose it in the Drive list.</source>
        <translation>No hay ninguna unidad de CD, DVD, USB o tarjetas que comprobar. Inserte un disco, o conecte una memoria USB o un lector de tarjetas, y elíjalo en la lista «Unidad».</translation>
    </message>
    <message>
        <source>There is no medium in %s.</source>
        <translation>No hay ningún soporte en %s.</translation>
    </message>
    <message>
        <source>The medium in %s is not mounted, and there is no UDisks2 service to mount it. Mount it with the file manager, or as root: mount -o ro %s /mnt, then check it again.</source>
        <translation>El soporte de %s no está montado y no hay ningún servicio UDisks2 que lo monte. Móntelo con el gestor de archivos, o como root: mount -o ro %s /mnt, y vuelva a comprobarlo.</translation>
    </message>
    <message>
        <source>The medium in %s is not mounted and could not be mounted: %s</source>
        <translation>El soporte de %s no está montado y no se pudo montar: %s</translation>
    </message>
    <message>
        <source>UDisks2 does not know the device</source>
        <translation>UDisks2 no conoce el dispositivo</translation>
    </message>
    <message>
        <source>UDisks2 is gone</source>
        <translation>UDisks2 ya no está</translation>
    </message>
    <message numerus="yes">
        <source>%n files can no longer be read</source>
        <translation>
            <numerusform>%n archivo ya no se puede leer</numerusform>
            <numerusform>%n archivos ya no se pueden leer</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files can be read again</source>
        <translation>
            <numerusform>%n archivo se puede leer de nuevo</numerusform>
            <numerusform>%n archivos se pueden leer de nuevo</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files became weak (hard to read)</source>
        <translation>
            <numerusform>%n archivo se ha vuelto débil (difícil de leer)</numerusform>
            <numerusform>%n archivos se han vuelto débiles (difíciles de leer)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files changed although their size and date did not</source>
        <translation>
            <numerusform>%n archivo cambió aunque su tamaño y su fecha no cambiaron</numerusform>
            <numerusform>%n archivos cambiaron aunque su tamaño y su fecha no cambiaron</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files modified</source>
        <translation>
            <numerusform>%n archivo modificado</numerusform>
            <numerusform>%n archivos modificados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files missing</source>
        <translation>
            <numerusform>%n archivo falta</numerusform>
            <numerusform>%n archivos faltan</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files added</source>
        <translation>
            <numerusform>%n archivo añadido</numerusform>
            <numerusform>%n archivos añadidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files no longer match the checksum lists</source>
        <translation>
            <numerusform>%n archivo ya no coincide con las listas de sumas de comprobación</numerusform>
            <numerusform>%n archivos ya no coinciden con las listas de sumas de comprobación</numerusform>
        </translation>
    </message>
    <message>
        <source>Since the check of %s: %s</source>
        <translation>Desde la comprobación del %s: %s</translation>
    </message>
    <message>
        <source>The history of checks: %s</source>
        <translation>El historial de comprobaciones: %s</translation>
    </message>
    <message>
        <source>Can no longer be read:</source>
        <translation>Ya no se pueden leer:</translation>
    </message>
    <message>
        <source>Can be read again:</source>
        <translation>Se pueden leer de nuevo:</translation>
    </message>
    <message>
        <source>Became weak (hard to read):</source>
        <translation>Se han vuelto débiles (difíciles de leer):</translation>
    </message>
    <message>
        <source>Changed although size and date did not:</source>
        <translation>Cambiaron aunque su tamaño y su fecha no:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Modificados:</translation>
    </message>
    <message>
        <source>Added:</source>
        <translation>Añadidos:</translation>
    </message>
    <message>
        <source>No longer match the checksum lists:</source>
        <translation>Ya no coinciden con las listas de sumas de comprobación:</translation>
    </message>
    <message>
        <source>checked</source>
        <translation>comprobado</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>detenido</translation>
    </message>
    <message>
        <source>first check</source>
        <translation>primera comprobación</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>this check is not recorded: %s</source>
        <translation>esta comprobación no se registra: %s</translation>
    </message>
    <message>
        <source>the volume could not be told apart from others; this check is not recorded</source>
        <translation>no se pudo distinguir el volumen de otros; esta comprobación no se registra</translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read</source>
        <translation>
            <numerusform>%n archivo no se pudo leer</numerusform>
            <numerusform>%n archivos no se pudieron leer</numerusform>
        </translation>
    </message>
    <message>
        <source>Slow to read:</source>
        <translation>Lentos de leer:</translation>
    </message>
    <message>
        <source>read errors</source>
        <translation>errores de lectura</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fallido</translation>
    </message>
    <message>
        <source>Check of %s</source>
        <translation>Comprobación de %s</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Soporte</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identidad</translation>
    </message>
    <message>
        <source>Catalogue number</source>
        <translation>Número de catálogo</translation>
    </message>
    <message>
        <source>Drive or folder</source>
        <translation>Unidad o carpeta</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Puesto</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programa</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Files read</source>
        <translation>Archivos leídos</translation>
    </message>
    <message>
        <source>Bytes read</source>
        <translation>Bytes leídos</translation>
    </message>
    <message>
        <source>Read errors</source>
        <translation>Errores de lectura</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Velocidad</translation>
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
        <translation>Historial de comprobaciones</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Hallazgos</translation>
    </message>
    <message>
        <source>Read speed over the check</source>
        <translation>Velocidad de lectura a lo largo de la comprobación</translation>
    </message>
    <message>
        <source>MB/s (up to %s) over the megabytes read (%s in all)</source>
        <translation>MB/s (hasta %s) según los megabytes leídos (%s en total)</translation>
    </message>
    <message>
        <source>Nothing was read.</source>
        <translation>No se leyó nada.</translation>
    </message>
    <message>
        <source>The rescue folder %s lies on the medium being checked: choose a folder on another drive.</source>
        <translation>La carpeta de rescate %s está en el soporte que se comprueba: elija una carpeta en otra unidad.</translation>
    </message>
    <message>
        <source>The rescue folder %s cannot be written: %s</source>
        <translation>No se puede escribir en la carpeta de rescate %s: %s</translation>
    </message>
    <message numerus="yes">
        <source>%n files saved whole</source>
        <translation>
            <numerusform>%n archivo guardado entero</numerusform>
            <numerusform>%n archivos guardados enteros</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files saved in part</source>
        <translation>
            <numerusform>%n archivo guardado en parte</numerusform>
            <numerusform>%n archivos guardados en parte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files not saved</source>
        <translation>
            <numerusform>%n archivo no guardado</numerusform>
            <numerusform>%n archivos no guardados</numerusform>
        </translation>
    </message>
    <message>
        <source>%s (%s of their bytes)</source>
        <translation>%s (%s de sus bytes)</translation>
    </message>
    <message>
        <source>Rescued into %s: %s</source>
        <translation>Rescatado en %s: %s</translation>
    </message>
    <message>
        <source>The rescue folder is full: the files not saved need %s MB more room there.</source>
        <translation>La carpeta de rescate está llena: los archivos no guardados necesitan %s MB más de espacio en ella.</translation>
    </message>
    <message numerus="yes">
        <source>%n names could not be written in the rescue folder</source>
        <translation>
            <numerusform>%n nombre no se pudo escribir en la carpeta de rescate</numerusform>
            <numerusform>%n nombres no se pudieron escribir en la carpeta de rescate</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries not copied (FIFOs, sockets, devices or other file systems)</source>
        <translation>
            <numerusform>%n entrada no copiada (FIFO, socket, dispositivo u otro sistema de archivos)</numerusform>
            <numerusform>%n entradas no copiadas (FIFO, sockets, dispositivos u otros sistemas de archivos)</numerusform>
        </translation>
    </message>
    <message>
        <source>good</source>
        <translation>bueno</translation>
    </message>
    <message>
        <source>weak</source>
        <translation>débil</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>dañado</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>modificado</translation>
    </message>
    <message>
        <source>unchecked</source>
        <translation>sin comprobar</translation>
    </message>
    <message>
        <source>The device could not be opened for reading its file system.</source>
        <translation>No se pudo abrir el dispositivo para leer su sistema de archivos.</translation>
    </message>
    <message>
        <source>The program that reads file systems (zodizede-layout) could not be started.</source>
        <translation>No se pudo iniciar el programa que lee los sistemas de archivos (zodizede-layout).</translation>
    </message>
    <message>
        <source>The file system&apos;s structures could not be read.</source>
        <translation>No se pudieron leer las estructuras del sistema de archivos.</translation>
    </message>
    <message>
        <source>The medium holds no file system whose structures could be read.</source>
        <translation>El soporte no contiene ningún sistema de archivos cuyas estructuras se pudieran leer.</translation>
    </message>
    <message>
        <source>the drive cannot eject its medium</source>
        <translation>la unidad no puede expulsar su soporte</translation>
    </message>
    <message>
        <source>bytes %1 to %2 (sectors %3 to %4)</source>
        <translation>bytes %1 a %2 (sectores %3 a %4)</translation>
    </message>
    <message>
        <source>%1 of %2 read, slow ranges: %3, unreadable ranges: %4, %5 s, %6 MB/s</source>
        <translation>%1 de %2 leídos, rangos lentos: %3, rangos ilegibles: %4, %5 s, %6 MB/s</translation>
    </message>
    <message>
        <source>UDisks2 gave no descriptor of the device</source>
        <translation>UDisks2 no dio ningún descriptor del dispositivo</translation>
    </message>
    <message>
        <source>The rescue folder %s holds a rescue whose record (.zodizede-rescue/state) cannot be read: choose another folder.</source>
        <translation>La carpeta de rescate %s contiene un rescate cuyo registro (.zodizede-rescue/state) no se puede leer: elija otra carpeta.</translation>
    </message>
    <message>
        <source>The rescue folder %s holds the rescue of another medium: choose another folder, or combine the two on purpose (zodizede-check --combine) where this medium is a copy of that one.</source>
        <translation>La carpeta de rescate %s contiene el rescate de otro soporte: elija otra carpeta, o combine ambos a propósito (zodizede-check --combine) si este soporte es una copia de aquel.</translation>
    </message>
    <message numerus="yes">
        <source>%n files were not read again: the rescue folder holds them whole already</source>
        <translation>
            <numerusform>%n archivo no se volvió a leer: la carpeta de rescate ya lo contiene entero</numerusform>
            <numerusform>%n archivos no se volvieron a leer: la carpeta de rescate ya los contiene enteros</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files were left as the rescue folder had them: this medium&apos;s differ in size, date or bytes</source>
        <translation>
            <numerusform>%n archivo se dejó como lo tenía la carpeta de rescate: el de este soporte difiere en tamaño, fecha o bytes</numerusform>
            <numerusform>%n archivos se dejaron como los tenía la carpeta de rescate: los de este soporte difieren en tamaño, fecha o bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>The rescue folder&apos;s record could not be written (%s): a later rescue reads again what it would have known.</source>
        <translation>No se pudo escribir el registro de la carpeta de rescate (%s): un rescate posterior volverá a leer lo que habría sabido.</translation>
    </message>
    <message numerus="yes">
        <source>%n ranges newly unreadable</source>
        <translation>
            <numerusform>%n rango ilegible desde entonces</numerusform>
            <numerusform>%n rangos ilegibles desde entonces</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ranges newly slow</source>
        <translation>
            <numerusform>%n rango lento desde entonces</numerusform>
            <numerusform>%n rangos lentos desde entonces</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ranges readable again</source>
        <translation>
            <numerusform>%n rango legible de nuevo</numerusform>
            <numerusform>%n rangos legibles de nuevo</numerusform>
        </translation>
    </message>
    <message>
        <source>Since the surface scan of %s: %s</source>
        <translation>Desde el análisis de superficie del %s: %s</translation>
    </message>
    <message>
        <source>nothing newly unreadable or slow</source>
        <translation>nada ilegible ni lento desde entonces</translation>
    </message>
    <message>
        <source>The first surface scan of this medium in the history.</source>
        <translation>El primer análisis de superficie de este soporte en el historial.</translation>
    </message>
    <message>
        <source>The surface scan of %s read a device of another size (%s bytes): not compared.</source>
        <translation>El análisis de superficie del %s leyó un dispositivo de otro tamaño (%s bytes): no se compara.</translation>
    </message>
    <message>
        <source>this surface scan is not recorded: %s</source>
        <translation>este análisis de superficie no se registra: %s</translation>
    </message>
    <message>
        <source>the medium could not be told apart from others (its file system gives no UUID); this surface scan is not recorded</source>
        <translation>el soporte no se pudo distinguir de otros (su sistema de archivos no da UUID); este análisis de superficie no se registra</translation>
    </message>
    <message>
        <source>UDisks2 did not answer within %1 seconds</source>
        <translation>UDisks2 no respondió en %1 segundos</translation>
    </message>
    <message>
        <source>The rescue folder %s holds the rescue of another medium and was left as it was: nothing was read.</source>
        <translation>La carpeta de rescate %s contiene el rescate de otro soporte y se ha dejado como estaba: no se ha leído nada.</translation>
    </message>
    <message>
        <source>The rescue folder %s holds the rescue of another medium.</source>
        <translation>La carpeta de rescate %s contiene el rescate de otro soporte.</translation>
    </message>
    <message>
        <source>That medium is %s, last checked on %s.</source>
        <translation>Ese soporte es %s, comprobado por última vez el %s.</translation>
    </message>
    <message>
        <source>Combining fills the holes of its copies from this medium, only where a file&apos;s size and date agree and every byte both media read is the same; files that differ are left as they are and named at the end. Combine only where this medium is a copy of that one.</source>
        <translation>Combinar rellena los huecos de sus copias desde este soporte, solo donde el tamaño y la fecha de un archivo coinciden y cada byte que ambos soportes leyeron es el mismo; los archivos que difieren se dejan como están y se nombran al final. Combine solo si este soporte es una copia de aquel.</translation>
    </message>
    <message numerus="yes">
        <source>%n files combined with the rescue folder&apos;s copies</source>
        <translation>
            <numerusform>%n archivo combinado con la copia de la carpeta de rescate</numerusform>
            <numerusform>%n archivos combinados con las copias de la carpeta de rescate</numerusform>
        </translation>
    </message>
    <message>
        <source>Left as the rescue folder had them:</source>
        <translation>Dejados como los tenía la carpeta de rescate:</translation>
    </message>
    <message>
        <source>%s: another size or date on this medium</source>
        <translation>%s: otro tamaño u otra fecha en este soporte</translation>
    </message>
    <message>
        <source>%s: other bytes on this medium where both read</source>
        <translation>%s: otros bytes en este soporte donde ambos se leyeron</translation>
    </message>
</context>
<context>
    <name>zodizede::desktop</name>
    <message>
        <source>Checking a volume for readability</source>
        <translation>Comprobando si un volumen se puede leer</translation>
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
        <translation> (sin soporte)</translation>
    </message>
    <message>
        <source> (not mounted)</source>
        <translation> (sin montar)</translation>
    </message>
</context>
<context>
    <name>zodizede::window::HistoryDialog</name>
    <message>
        <source>History of this medium</source>
        <translation>Historial de este soporte</translation>
    </message>
    <message>
        <source>Looking for the medium...</source>
        <translation>Buscando el soporte…</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Errores</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>MB/s</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Cambios</translation>
    </message>
    <message>
        <source>Differences found by the last check:</source>
        <translation>Diferencias encontradas por la última comprobación:</translation>
    </message>
    <message>
        <source>Forget this medium</source>
        <translation>Olvidar este soporte</translation>
    </message>
    <message>
        <source>No medium is mounted in this drive.</source>
        <translation>No hay ningún soporte montado en esta unidad.</translation>
    </message>
    <message>
        <source>%1: no checks recorded.</source>
        <translation>%1: no hay comprobaciones registradas.</translation>
    </message>
    <message>
        <source>Forget every check of this medium?</source>
        <translation>¿Olvidar todas las comprobaciones de este soporte?</translation>
    </message>
    <message>
        <source>The medium could not be forgotten: %1</source>
        <translation>No se pudo olvidar el soporte: %1</translation>
    </message>
    <message>
        <source>Differences found by the check of %1:</source>
        <translation>Diferencias que encontró la comprobación del %1:</translation>
    </message>
</context>
<context>
    <name>zodizede::window::ShelfDialog</name>
    <message>
        <source>All Media</source>
        <translation>Todos los soportes</translation>
    </message>
    <message>
        <source>&amp;Condition:</source>
        <translation>&amp;Estado:</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Only media &amp;due: not checked for</source>
        <translation>Solo soportes &amp;pendientes: sin comprobar desde hace</translation>
    </message>
    <message>
        <source>Also those whose last check found them worse than the one before</source>
        <translation>También los que la última comprobación encontró peor que la anterior</translation>
    </message>
    <message>
        <source> days</source>
        <translation> días</translation>
    </message>
    <message>
        <source>Days since the last check</source>
        <translation>Días desde la última comprobación</translation>
    </message>
    <message>
        <source>Reading the record of checks...</source>
        <translation>Leyendo el registro de comprobaciones…</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Last check</source>
        <translation>Última comprobación</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Puesto</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Comprobaciones</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Soportes</translation>
    </message>
    <message>
        <source>worse</source>
        <translation>peor</translation>
    </message>
    <message>
        <source>The record of checks knows no medium yet.</source>
        <translation>El registro de comprobaciones aún no conoce ningún soporte.</translation>
    </message>
    <message>
        <source>Media shown: %1 of %2</source>
        <translation>Soportes mostrados: %1 de %2</translation>
    </message>
</context>
<context>
    <name>zodizede::window::SurfaceDialog</name>
    <message>
        <source>good</source>
        <translation>buena</translation>
    </message>
    <message>
        <source>slow</source>
        <translation>lenta</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>ilegible</translation>
    </message>
    <message>
        <source>untried</source>
        <translation>sin probar</translation>
    </message>
    <message>
        <source>Surface Scan</source>
        <translation>Análisis de superficie</translation>
    </message>
    <message>
        <source>%1 on %2: every sector, from the first to the last; nothing is written.</source>
        <translation>%1 en %2: cada sector, del primero al último; no se escribe nada.</translation>
    </message>
    <message>
        <source>Surface picture</source>
        <translation>Imagen de la superficie</translation>
    </message>
    <message>
        <source>Each cell is a share of the device: green good, yellow hatched slow, red crossed unreadable, grey untried; the table of ranges says the same in words</source>
        <translation>Cada celda es una parte del dispositivo: verde buena, amarillo rayado lenta, rojo cruzado ilegible, gris sin probar; la tabla de rangos dice lo mismo con palabras</translation>
    </message>
    <message>
        <source>Start reads the whole device.</source>
        <translation>«Iniciar» lee todo el dispositivo.</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Iniciar</translation>
    </message>
    <message>
        <source>Reads the whole device, sector by sector</source>
        <translation>Lee todo el dispositivo, sector a sector</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Detener</translation>
    </message>
    <message>
        <source>Ends the scan at its next read; the rest stays untried</source>
        <translation>Termina el análisis en la próxima lectura; el resto queda sin probar</translation>
    </message>
    <message>
        <source>Save &amp;Picture...</source>
        <translation>&amp;Guardar imagen…</translation>
    </message>
    <message>
        <source>Saves the grid, its legend and the read speed as a PNG image</source>
        <translation>Guarda la cuadrícula, su leyenda y la velocidad de lectura como imagen PNG</translation>
    </message>
    <message>
        <source>&amp;Ranges:</source>
        <translation>&amp;Rangos:</translation>
    </message>
    <message>
        <source>From byte</source>
        <translation>Desde el byte</translation>
    </message>
    <message>
        <source>To byte</source>
        <translation>Hasta el byte</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>What it holds</source>
        <translation>Qué contiene</translation>
    </message>
    <message>
        <source>Ranges of the device</source>
        <translation>Rangos del dispositivo</translation>
    </message>
    <message>
        <source>&amp;Hit files and structures:</source>
        <translation>Archivos y estructuras a&amp;fectados:</translation>
    </message>
    <message>
        <source>Hit files and structures</source>
        <translation>Archivos y estructuras afectados</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>Abriendo %1…</translation>
    </message>
    <message>
        <source>Stopping at the next read...</source>
        <translation>Deteniendo en la próxima lectura…</translation>
    </message>
    <message>
        <source>Reading: %1% of %2, slow ranges: %3, unreadable ranges: %4</source>
        <translation>Leyendo: %1 % de %2, rangos lentos: %3, rangos ilegibles: %4</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>No se puede abrir %1: %2</translation>
    </message>
    <message>
        <source>Scanned to the end.</source>
        <translation>Analizado hasta el final.</translation>
    </message>
    <message>
        <source>Stopped: what was not reached is untried.</source>
        <translation>Detenido: lo que no se alcanzó queda sin probar.</translation>
    </message>
    <message>
        <source>The device went away: %1.</source>
        <translation>El dispositivo desapareció: %1.</translation>
    </message>
    <message>
        <source>Looking up what the slow and unreadable places hold...</source>
        <translation>Buscando qué contienen los lugares lentos e ilegibles…</translation>
    </message>
    <message>
        <source>No file, directory or structure of the file system is hit.</source>
        <translation>No se ve afectado ningún archivo, directorio ni estructura del sistema de archivos.</translation>
    </message>
    <message>
        <source>What the ranges hold is not known: %1</source>
        <translation>No se sabe qué contienen los rangos: %1</translation>
    </message>
    <message>
        <source>Save Picture</source>
        <translation>Guardar imagen</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>Imagen PNG (*.png)</translation>
    </message>
    <message>
        <source>The picture could not be saved as %1.</source>
        <translation>No se pudo guardar la imagen como %1.</translation>
    </message>
    <message>
        <source>The picture could not be saved as %1: %2</source>
        <translation>No se pudo guardar la imagen como %1: %2</translation>
    </message>
    <message>
        <source>UDisks2 could not open it either: %1</source>
        <translation>UDisks2 tampoco pudo abrirlo: %1</translation>
    </message>
    <message>
        <source>Recording the scan...</source>
        <translation>Registrando el análisis…</translation>
    </message>
    <message>
        <source>new since the scan before</source>
        <translation>nuevo desde el análisis anterior</translation>
    </message>
    <message>
        <source>unreadable in the scan before</source>
        <translation>ilegible en el análisis anterior</translation>
    </message>
</context>
<context>
    <name>zodizede::window::SurfacePicture</name>
    <message>
        <source>Good</source>
        <translation>Buena</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lenta</translation>
    </message>
    <message>
        <source>Unreadable</source>
        <translation>Ilegible</translation>
    </message>
    <message>
        <source>Untried</source>
        <translation>Sin probar</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>Read speed over the device</source>
        <translation>Velocidad de lectura a lo largo del dispositivo</translation>
    </message>
</context>
<context>
    <name>zodizede::window::TForm1</name>
    <message>
        <source>&amp;Drive:</source>
        <translation>&amp;Unidad:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>The optical or removable drive to check</source>
        <translation>La unidad óptica o extraíble que se va a comprobar</translation>
    </message>
    <message>
        <source>Free software</source>
        <translation>Software libre</translation>
    </message>
    <message>
        <source>Opens the manual; Return, Space or the menu key open the menu with About</source>
        <translation>Abre el manual; Intro, Espacio o la tecla de menú abren el menú con «Acerca de»</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Resultados</translation>
    </message>
    <message>
        <source>The file and the drive being checked, what was read, and the errors</source>
        <translation>El archivo y la unidad que se comprueban, lo leído y los errores</translation>
    </message>
    <message>
        <source>File Progress:</source>
        <translation>Progreso del archivo:</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>Progreso del archivo</translation>
    </message>
    <message>
        <source>How much of the file being read is done</source>
        <translation>Cuánto del archivo que se lee está hecho</translation>
    </message>
    <message>
        <source>Volume Progress:</source>
        <translation>Progreso del volumen:</translation>
    </message>
    <message>
        <source>Volume progress</source>
        <translation>Progreso del volumen</translation>
    </message>
    <message>
        <source>How much of the volume&apos;s used space has been read</source>
        <translation>Cuánto del espacio ocupado del volumen se ha leído</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Comprobar</translation>
    </message>
    <message>
        <source>Reads every file of the selected drive</source>
        <translation>Lee cada archivo de la unidad elegida</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Detener</translation>
    </message>
    <message>
        <source>Ends the running check early</source>
        <translation>Termina antes la comprobación en curso</translation>
    </message>
    <message>
        <source>Status: what the check is doing</source>
        <translation>Estado: lo que hace la comprobación</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Leído</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Errores</translation>
    </message>
    <message>
        <source>Zodizede %1</source>
        <translation>Zodizede %1</translation>
    </message>
    <message>
        <source>Checks CDs, DVDs, USB sticks and memory cards for readability: it reads every file of a volume to its end, counts the files, megabytes and failed reads, and lists the files that failed in %1. Nothing is written to the medium.</source>
        <translation>Comprueba si los CD, DVD, memorias USB y tarjetas de memoria se pueden leer: lee cada archivo de un volumen hasta el final, cuenta los archivos, los megabytes y las lecturas fallidas, y anota en %1 los archivos que no se pudieron leer. No se escribe nada en el soporte.</translation>
    </message>
    <message>
        <source>%1, %2 read, %3</source>
        <translation>%1, %2 leídos, %3</translation>
    </message>
    <message>
        <source>History of this medium...</source>
        <translation>Historial de este soporte…</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>Nothing could open the manual %1. Open it with a web browser.</source>
        <translation>Nada pudo abrir el manual %1. Ábralo con un navegador web.</translation>
    </message>
    <message>
        <source>The manual is not installed. It would be at %1.</source>
        <translation>El manual no está instalado. Estaría en %1.</translation>
    </message>
    <message>
        <source>Manual: F1</source>
        <translation>Manual: F1</translation>
    </message>
    <message>
        <source>Nothing could open the log %1. Open it with a text editor.</source>
        <translation>Nada pudo abrir el registro %1. Ábralo con un editor de texto.</translation>
    </message>
    <message>
        <source>Save Report...</source>
        <translation>Guardar informe…</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Guardar informe</translation>
    </message>
    <message>
        <source>Web page (*.html)</source>
        <translation>Página web (*.html)</translation>
    </message>
    <message>
        <source>PREMIS events (*.xml)</source>
        <translation>Eventos PREMIS (*.xml)</translation>
    </message>
    <message>
        <source>The report could not be saved as %1: %2</source>
        <translation>No se pudo guardar el informe como %1: %2</translation>
    </message>
    <message>
        <source>Rescue Files...</source>
        <translation>Rescatar archivos…</translation>
    </message>
    <message>
        <source>Rescue Files Into</source>
        <translation>Rescatar archivos en</translation>
    </message>
    <message>
        <source>All Media...</source>
        <translation>Todos los soportes…</translation>
    </message>
    <message>
        <source>Surface Scan...</source>
        <translation>Análisis de superficie…</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Abrir la carpeta</translation>
    </message>
    <message>
        <source>Nothing could open the folder %1.</source>
        <translation>Nada pudo abrir la carpeta %1.</translation>
    </message>
    <message>
        <source>Check Each Medium When Inserted</source>
        <translation>Comprobar cada soporte al insertarlo</translation>
    </message>
    <message>
        <source>Eject When Done</source>
        <translation>Expulsar al terminar</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 not ejected: %2</source>
        <translation>%1 no expulsado: %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln media checked</source>
        <translation>
            <numerusform>%Ln soporte comprobado</numerusform>
            <numerusform>%Ln soportes comprobados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln with problems</source>
        <translation>
            <numerusform>%Ln con problemas</numerusform>
            <numerusform>%Ln con problemas</numerusform>
        </translation>
    </message>
    <message>
        <source>Combine</source>
        <translation>Combinar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
</TS>
