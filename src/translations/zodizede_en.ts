<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>zodizede-check</name>
    <message numerus="yes">
        <source>%Ln errors</source>
        <translation>
            <numerusform>%Ln error</numerusform>
            <numerusform>%Ln errors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln unreadable ranges</source>
        <translation>
            <numerusform>%Ln unreadable range</numerusform>
            <numerusform>%Ln unreadable ranges</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zodizede::Texts</name>
    <message numerus="yes">
        <source>... and %Ln more</source>
        <translation>
            <numerusform>... and %Ln more</numerusform>
            <numerusform>... and %Ln more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files</source>
        <translation>
            <numerusform>%Ln file</numerusform>
            <numerusform>%Ln files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln read errors</source>
        <translation>
            <numerusform>%Ln read error</numerusform>
            <numerusform>%Ln read errors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files were slow to read. The medium may be wearing out: copy your files from it soon.</source>
        <translation>
            <numerusform>%n file was slow to read. The medium may be wearing out: copy your files from it soon.</numerusform>
            <numerusform>%n files were slow to read. The medium may be wearing out: copy your files from it soon.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%s: slowest block %s s at byte %s, %n slow blocks</source>
        <translation>
            <numerusform>%s: slowest block %s s at byte %s, %n slow block</numerusform>
            <numerusform>%s: slowest block %s s at byte %s, %n slow blocks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files differ from the checksum lists on the medium.</source>
        <translation>
            <numerusform>%n file differs from the checksum lists on the medium.</numerusform>
            <numerusform>%n files differ from the checksum lists on the medium.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files named by the checksum lists on the medium are missing.</source>
        <translation>
            <numerusform>%n file named by the checksum lists on the medium is missing.</numerusform>
            <numerusform>%n files named by the checksum lists on the medium are missing.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files named by them are missing.</source>
        <translation>
            <numerusform>%n file named by them is missing.</numerusform>
            <numerusform>%n files named by them are missing.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files can no longer be read</source>
        <translation>
            <numerusform>%n file can no longer be read</numerusform>
            <numerusform>%n files can no longer be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files can be read again</source>
        <translation>
            <numerusform>%n file can be read again</numerusform>
            <numerusform>%n files can be read again</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files became weak (hard to read)</source>
        <translation>
            <numerusform>%n file became weak (hard to read)</numerusform>
            <numerusform>%n files became weak (hard to read)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files changed although their size and date did not</source>
        <translation>
            <numerusform>%n file changed although its size and date did not</numerusform>
            <numerusform>%n files changed although their size and date did not</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files modified</source>
        <translation>
            <numerusform>%n file modified</numerusform>
            <numerusform>%n files modified</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files missing</source>
        <translation>
            <numerusform>%n file missing</numerusform>
            <numerusform>%n files missing</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files added</source>
        <translation>
            <numerusform>%n file added</numerusform>
            <numerusform>%n files added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files no longer match the checksum lists</source>
        <translation>
            <numerusform>%n file no longer matches the checksum lists</numerusform>
            <numerusform>%n files no longer match the checksum lists</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read</source>
        <translation>
            <numerusform>%n file could not be read</numerusform>
            <numerusform>%n files could not be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files saved whole</source>
        <translation>
            <numerusform>%n file saved whole</numerusform>
            <numerusform>%n files saved whole</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files saved in part</source>
        <translation>
            <numerusform>%n file saved in part</numerusform>
            <numerusform>%n files saved in part</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files not saved</source>
        <translation>
            <numerusform>%n file not saved</numerusform>
            <numerusform>%n files not saved</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n names could not be written in the rescue folder</source>
        <translation>
            <numerusform>%n name could not be written in the rescue folder</numerusform>
            <numerusform>%n names could not be written in the rescue folder</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries not copied (FIFOs, sockets, devices or other file systems)</source>
        <translation>
            <numerusform>%n entry not copied (a FIFO, socket, device or another file system)</numerusform>
            <numerusform>%n entries not copied (FIFOs, sockets, devices or other file systems)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files were not read again: the rescue folder holds them whole already</source>
        <translation>
            <numerusform>%n file was not read again: the rescue folder holds it whole already</numerusform>
            <numerusform>%n files were not read again: the rescue folder holds them whole already</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files were left as the rescue folder had them: this medium&apos;s differ in size, date or bytes</source>
        <translation>
            <numerusform>%n file was left as the rescue folder had it: this medium&apos;s differs in size, date or bytes</numerusform>
            <numerusform>%n files were left as the rescue folder had them: this medium&apos;s differ in size, date or bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ranges newly unreadable</source>
        <translation>
            <numerusform>%n range newly unreadable</numerusform>
            <numerusform>%n ranges newly unreadable</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ranges newly slow</source>
        <translation>
            <numerusform>%n range newly slow</numerusform>
            <numerusform>%n ranges newly slow</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ranges readable again</source>
        <translation>
            <numerusform>%n range readable again</numerusform>
            <numerusform>%n ranges readable again</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files combined with the rescue folder&apos;s copies</source>
        <translation>
            <numerusform>%n file combined with the rescue folder&apos;s copy</numerusform>
            <numerusform>%n files combined with the rescue folder&apos;s copies</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zodizede::window::TForm1</name>
    <message numerus="yes">
        <source>%Ln media checked</source>
        <translation>
            <numerusform>%Ln medium checked</numerusform>
            <numerusform>%Ln media checked</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln with problems</source>
        <translation>
            <numerusform>%Ln with problems</numerusform>
            <numerusform>%Ln with problems</numerusform>
        </translation>
    </message>
</context>
</TS>
