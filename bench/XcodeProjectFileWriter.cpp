/*
 * Builds a project.pbxproj as one string. text() resets a counter and draws identifiers from
 * nextIdentifier in a fixed order. It builds a file reference per language, a variant group and a
 * build file for each .strings file, plus a reference for each source path, then appends the
 * sections between Begin and End markers and ends with the root object. nextIdentifier is const
 * but bumps the mutable counter, so the same inputs yield the same text on every call. The variant
 * groups feed the app group, and the build files feed the resources phase. The languages also
 * become the project's known regions.
 */
#include "XcodeProjectFileWriter.h"

XcodeProjectFileWriter::XcodeProjectFileWriter(
    QString groupPath, QStringList fileNames, QStringList languages, QStringList sourcePaths)
    : m_groupPath(std::move(groupPath)),
      m_fileNames(std::move(fileNames)),
      m_languages(std::move(languages)),
      m_sourcePaths(std::move(sourcePaths))
{ }

QString XcodeProjectFileWriter::nextIdentifier() const
{
    // Xcode's identifiers are 24 upper-case hex digits; a counter keeps output stable.
    return QStringLiteral("%1").arg(++m_lastIdentifier + 0xA1000000, 24, 16, QLatin1Char('0')).toUpper();
}

QString XcodeProjectFileWriter::text() const
{
    // The reset makes repeated calls give identical identifiers. The first five, in this order, go
    // to the project, main group, app group, resources phase and target.
    m_lastIdentifier = 0;
    const QString projectId = nextIdentifier();
    const QString mainGroupId = nextIdentifier();
    const QString appGroupId = nextIdentifier();
    const QString phaseId = nextIdentifier();
    const QString targetId = nextIdentifier();

    QString references, variantGroups, buildFiles;
    QStringList variantIds, buildFileIds;
    for (const QString &fileName : m_fileNames) {
        // Each file takes a variant id and a build file id, then one id per language. With two
        // files and three languages, the first file gets counters 6 and 7, then 8 to 10; the
        // second gets 11 and 12, then 13 to 15.
        const QString variantId = nextIdentifier();
        const QString buildFileId = nextIdentifier();
        QStringList childIds;
        for (const QString &language : m_languages) {
            const QString referenceId = nextIdentifier();
            childIds.append(referenceId);
            // The reference is named after the language, and its path is the language folder plus
            // the file, for example fr.lproj/Localizable.strings.
            references += QStringLiteral("\t\t%1 /* %2 */ = {isa = PBXFileReference; lastKnownFileType = "
                                         "text.plist.strings; name = \"%2\"; path = \"%2.lproj/%3\"; "
                                         "sourceTree = \"<group>\"; };\n")
                              .arg(referenceId, language, fileName);
        }
        // The children are joined with a comma and an indent, and the template adds the last
        // comma, so every child line ends with a comma.
        variantGroups += QStringLiteral("\t\t%1 /* %2 */ = {\n\t\t\tisa = PBXVariantGroup;\n\t\t\tchildren = (\n"
                                        "\t\t\t\t%3,\n\t\t\t);\n\t\t\tname = \"%2\";\n"
                                        "\t\t\tsourceTree = \"<group>\";\n\t\t};\n")
                             .arg(variantId, fileName, childIds.join(QStringLiteral(",\n\t\t\t\t")));
        // The build file points at the variant group, not at the per-language references, so each
        // .strings file is listed once in the resources phase.
        buildFiles += QStringLiteral("\t\t%1 /* %2 in Resources */ = {isa = PBXBuildFile; fileRef = %3 /* %2 */; };\n")
                          .arg(buildFileId, fileName, variantId);
        variantIds.append(variantId);
        buildFileIds.append(buildFileId);
    }
    // The app group lists the variant groups first and then the source references, in input order.
    QStringList groupChildIds = variantIds;
    for (const QString &sourcePath : m_sourcePaths) {
        const QString referenceId = nextIdentifier();
        // The check is case-sensitive, and any path not ending in .swift, such as .m or .h, is
        // typed as Objective-C source.
        const QString type = sourcePath.endsWith(QLatin1String(".swift")) ? QStringLiteral("sourcecode.swift")
                                                                          : QStringLiteral("sourcecode.c.objc");
        // Source references carry no name or comment, unlike the per-language references above.
        references += QStringLiteral("\t\t%1 = {isa = PBXFileReference; lastKnownFileType = %2; path = \"%3\"; "
                                     "sourceTree = \"<group>\"; };\n")
                          .arg(referenceId, type, sourcePath);
        groupChildIds.append(referenceId);
    }

    const QString list = QStringLiteral(",\n\t\t\t\t");
    // Opens the root dictionary and its objects dictionary; the final append closes both.
    QString text = QStringLiteral("// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tclasses = {\n\t};\n"
                                  "\tobjectVersion = 56;\n\tobjects = {\n\n");
    text += QStringLiteral("/* Begin PBXBuildFile section */\n%1/* End PBXBuildFile section */\n\n").arg(buildFiles);
    text += QStringLiteral("/* Begin PBXFileReference section */\n%1/* End PBXFileReference section */\n\n")
                .arg(references);
    // The main group holds only the app group, which takes m_groupPath as both its path and its
    // comment.
    text += QStringLiteral("/* Begin PBXGroup section */\n"
                           "\t\t%1 = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = (\n\t\t\t\t%2 /* %3 */,\n\t\t\t);\n"
                           "\t\t\tsourceTree = \"<group>\";\n\t\t};\n"
                           "\t\t%2 /* %3 */ = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = (\n\t\t\t\t%4,\n\t\t\t);\n"
                           "\t\t\tpath = %3;\n\t\t\tsourceTree = \"<group>\";\n\t\t};\n"
                           "/* End PBXGroup section */\n\n")
                .arg(mainGroupId, appGroupId, m_groupPath, groupChildIds.join(list));
    // The target is named after the group path, and its one build phase is the resources phase.
    text += QStringLiteral("/* Begin PBXNativeTarget section */\n"
                           "\t\t%1 /* %2 */ = {\n\t\t\tisa = PBXNativeTarget;\n\t\t\tbuildPhases = (\n\t\t\t\t%3,\n"
                           "\t\t\t);\n\t\t\tname = %2;\n\t\t\tproductName = %2;\n"
                           "\t\t\tproductType = \"com.apple.product-type.application\";\n\t\t};\n"
                           "/* End PBXNativeTarget section */\n\n")
                .arg(targetId, m_groupPath, phaseId);
    // The known regions are the languages plus Base, each quoted; en and fr give "en", "fr",
    // "Base".
    QStringList regions = m_languages;
    regions.append(QStringLiteral("Base"));
    for (QString &region : regions)
        region = QLatin1Char('"') + region + QLatin1Char('"');
    // The development region is the first language, or en when there are no languages.
    text += QStringLiteral("/* Begin PBXProject section */\n"
                           "\t\t%1 /* Project object */ = {\n\t\t\tisa = PBXProject;\n"
                           "\t\t\tdevelopmentRegion = %2;\n\t\t\thasScannedForEncodings = 0;\n"
                           "\t\t\tknownRegions = (\n\t\t\t\t%3,\n\t\t\t);\n\t\t\tmainGroup = %4;\n"
                           "\t\t\tprojectDirPath = \"\";\n\t\t\tprojectRoot = \"\";\n"
                           "\t\t\ttargets = (\n\t\t\t\t%5,\n\t\t\t);\n\t\t};\n"
                           "/* End PBXProject section */\n\n")
                .arg(projectId, m_languages.value(0, QStringLiteral("en")), regions.join(list), mainGroupId, targetId);
    // The resources phase lists the build file ids gathered in the loop, one per .strings file.
    text += QStringLiteral("/* Begin PBXResourcesBuildPhase section */\n"
                           "\t\t%1 /* Resources */ = {\n\t\t\tisa = PBXResourcesBuildPhase;\n"
                           "\t\t\tbuildActionMask = 2147483647;\n\t\t\tfiles = (\n\t\t\t\t%2,\n\t\t\t);\n"
                           "\t\t\trunOnlyForDeploymentPostprocessing = 0;\n\t\t};\n"
                           "/* End PBXResourcesBuildPhase section */\n\n")
                .arg(phaseId, buildFileIds.join(list));
    text += QStringLiteral("/* Begin PBXVariantGroup section */\n%1/* End PBXVariantGroup section */\n")
                .arg(variantGroups);
    // Closes the objects dictionary and names the project object as the root.
    text += QStringLiteral("\t};\n\trootObject = %1 /* Project object */;\n}\n").arg(projectId);
    return text;
}
