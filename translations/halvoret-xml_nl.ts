<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_GB">
<context>
    <name>hx::MenuTree</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Bestand</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Be&amp;werken</translation>
    </message>
    <message>
        <source>&amp;Objects</source>
        <translation>&amp;Objecten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Beel&amp;d</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>XMLList menu</source>
        <translation>XMLList-menu</translation>
    </message>
    <message>
        <source>&amp;New XML...</source>
        <translation>&amp;Nieuw XML-bestand...</translation>
    </message>
    <message>
        <source>&amp;Open XML...</source>
        <translation>XML-bestand &amp;openen...</translation>
    </message>
    <message>
        <source>&amp;Save XML</source>
        <translation>XML-bestand op&amp;slaan</translation>
    </message>
    <message>
        <source>Save XML &amp;As...</source>
        <translation>XML-bestand opslaan &amp;als...</translation>
    </message>
    <message>
        <source>Compile &amp;BGL...</source>
        <translation>&amp;BGL compileren...</translation>
    </message>
    <message>
        <source>Export as SHP file</source>
        <translation>Exporteren als SHP-bestand</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Afsluiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Ongedaan maken</translation>
    </message>
    <message>
        <source>Scale &amp;randomizer...</source>
        <translation>Schaal wille&amp;keurig...</translation>
    </message>
    <message>
        <source>&amp;Coordinate conversion...</source>
        <translation>&amp;Coördinaten omrekenen...</translation>
    </message>
    <message>
        <source>Import &amp;SHP points (RD coordinates)...</source>
        <translation>&amp;SHP-punten importeren (RD-coördinaten)...</translation>
    </message>
    <message>
        <source>Add new &amp;object before selected</source>
        <translation>Nieuw &amp;object vóór het geselecteerde toevoegen</translation>
    </message>
    <message>
        <source>Add new object at &amp;end of list</source>
        <translation>Nieuw object aan het &amp;eind van de lijst toevoegen</translation>
    </message>
    <message>
        <source>&amp;Update selected object</source>
        <translation>Geselecteerd object &amp;bijwerken</translation>
    </message>
    <message>
        <source>Add user &amp;library...</source>
        <translation>Eigen &amp;bibliotheek toevoegen...</translation>
    </message>
    <message>
        <source>Add T&amp;arvex library...</source>
        <translation>T&amp;arvex-bibliotheek toevoegen...</translation>
    </message>
    <message>
        <source>Add local &amp;MDL...</source>
        <translation>Lokaal &amp;MDL toevoegen...</translation>
    </message>
    <message>
        <source>&amp;Remove local MDL</source>
        <translation>Lokaal MDL &amp;verwijderen</translation>
    </message>
    <message>
        <source>Mass add MDL &amp;folder...</source>
        <translation>Hele MDL-&amp;map toevoegen...</translation>
    </message>
    <message>
        <source>Rescan object &amp;tree</source>
        <translation>Object&amp;boom opnieuw inlezen</translation>
    </message>
    <message>
        <source>Object tree</source>
        <translation>Objectboom</translation>
    </message>
    <message>
        <source>Object properties</source>
        <translation>Objecteigenschappen</translation>
    </message>
    <message>
        <source>Preview window</source>
        <translation>Voorbeeldvenster</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Kaart</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Problemen</translation>
    </message>
    <message>
        <source>&amp;About Halvoret XML...</source>
        <translation>&amp;Over Halvoret XML...</translation>
    </message>
    <message>
        <source>Remove object</source>
        <translation>Object verwijderen</translation>
    </message>
    <message>
        <source>Move upwards</source>
        <translation>Omhoog verplaatsen</translation>
    </message>
    <message>
        <source>Move downwards</source>
        <translation>Omlaag verplaatsen</translation>
    </message>
</context>
<context>
    <name>hx::ToolForm</name>
    <message>
        <source>RijksDriehoeks coordinates:</source>
        <translation>RijksDriehoekscoördinaten:</translation>
    </message>
    <message>
        <source>Write to properties</source>
        <translation>Naar de eigenschappen schrijven</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>Min:</source>
        <translation>Min:</translation>
    </message>
    <message>
        <source>Max:</source>
        <translation>Max:</translation>
    </message>
    <message>
        <source>Randomize!</source>
        <translation>Willekeurig!</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>hx::Windows</name>
    <message>
        <source>Coordinate conversion</source>
        <translation>Coördinaten omrekenen</translation>
    </message>
    <message>
        <source>Scale randomizer</source>
        <translation>Schaal willekeurig</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschappen</translation>
    </message>
    <message>
        <source>Available objects</source>
        <translation>Beschikbare objecten</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Voorbeeld</translation>
    </message>
    <message>
        <source>Compile log</source>
        <translation>Compilatielogboek</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>hx::Messages</name>
    <message>
        <source>Do you want to save your current XML file first?</source>
        <translation>Wilt u het huidige XML-bestand eerst opslaan?</translation>
    </message>
    <message>
        <source>Do you want to save the currently open XML file?</source>
        <translation>Wilt u het geopende XML-bestand opslaan?</translation>
    </message>
    <message>
        <source>About Halvoret XML</source>
        <translation>Over Halvoret XML</translation>
    </message>
</context>
</TS>
