/*
 * Declares a view controller with two weak outlets, a reset button and a footer label.
 */
#import <UIKit/UIKit.h>

@interface SettingsViewController : UIViewController
@property (nonatomic, weak) IBOutlet UIButton *resetButton;
@property (nonatomic, weak) IBOutlet UILabel *footer;
@end
