#pragma once
#include <QObject>

// The template's subjects, grade fields, subject codes, elective renames, exam codes, diploma
// remark codes and school 1's subject visibility, read back from the built template.
class TestSubjectRows : public QObject {
    Q_OBJECT
private slots:
    void rowCounts_data();
    void rowCounts();
    void subjectsKeepTheirMeaning_data();
    void subjectsKeepTheirMeaning();
    void retiredIdsStayFree_data();
    void retiredIdsStayFree();
    void gradeFieldsKeepTheirMeaning_data();
    void gradeFieldsKeepTheirMeaning();
    void remappedFieldsAreOfTheSameKind_data();
    void remappedFieldsAreOfTheSameKind();
    void referencesResolve();
    void subjectCodesNameFieldsOfTheirKind();
    void standpointFieldsHaveOneCodeIn2024_data();
    void standpointFieldsHaveOneCodeIn2024();
    void examResultsLandInWrittenExamFields_data();
    void examResultsLandInWrittenExamFields();
    void electiveRenamesMatchTheirCodes();
    void firstLogonAddsNoVisibilityRows_data();
    void firstLogonAddsNoVisibilityRows();
    void cancelledExamRemarkTexts();
    void gradeBookOfYear10In2024_data();
    void gradeBookOfYear10In2024();
};
